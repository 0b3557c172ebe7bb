// The workbook operations of each kind of record as the application runs
// them: in the interface language of the moment, with the window's file
// dialogs and the session store's currency, through the data layer. The
// composition root hands them to the pages' controllers (feature_links),
// which run them through WorkbookActions.
#ifndef SORVANTA_SPREADSHEETS_WORKBOOK_SERVICES_H_
#define SORVANTA_SPREADSHEETS_WORKBOOK_SERVICES_H_

#include "app/core/workbook_actions.h"
#include "spreadsheets/workbook_files.h"

namespace sorvanta {

// The context of a call made now: interfaceLanguage(), the window's file
// dialogs, and the currency of the session's store (none without one).
WorkbookContext appWorkbookContext();

// Template, export and import.
WorkbookOperations categoryWorkbookOperations();
WorkbookOperations customerWorkbookOperations();
WorkbookOperations productWorkbookOperations();
// Export only.
WorkbookOperations salesWorkbookOperations();
WorkbookOperations shiftsWorkbookOperations();

}  // namespace sorvanta

#endif  // SORVANTA_SPREADSHEETS_WORKBOOK_SERVICES_H_
