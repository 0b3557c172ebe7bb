#include "spreadsheets/workbook_services.h"

#include <utility>

#include "app/core/session_controller.h"
#include "app/core/ui_text.h"
#include "spreadsheets/category_workbook.h"
#include "spreadsheets/customer_workbook.h"
#include "spreadsheets/product_workbook.h"
#include "spreadsheets/sales_export.h"

namespace sorvanta {

WorkbookContext appWorkbookContext() {
  WorkbookContext context;
  context.language = interfaceLanguage();
  context.dialogs = WorkbookDialogs::app();
  const SessionController* session = SessionController::instance();
  if (session && session->currentStore()) {
    context.currencyCode = QString::fromStdString(session->currentStore()->currencyCode);
    context.currencySymbol = QString::fromStdString(session->currentStore()->currencySymbol);
  }
  return context;
}

// Every operation reads its context when it starts (the language may
// have changed since the page opened).
template <class Service>
WorkbookOperations importExportOperations() {
  WorkbookOperations ops;
  ops.saveTemplate = [] { return Service::saveTemplate(appWorkbookContext()); };
  ops.exportToFile = [] { return Service::exportToFile(appWorkbookContext()); };
  ops.importFromFile = [](std::string storeId) {
    return Service::importFromFile(appWorkbookContext(), std::move(storeId));
  };
  return ops;
}

WorkbookOperations categoryWorkbookOperations() {
  return importExportOperations<CategoryImportExportService>();
}

WorkbookOperations customerWorkbookOperations() {
  return importExportOperations<CustomerImportExportService>();
}

WorkbookOperations productWorkbookOperations() {
  return importExportOperations<ProductImportExportService>();
}

WorkbookOperations salesWorkbookOperations() {
  WorkbookOperations ops;
  ops.exportToFile = [] { return SalesExportService::exportToFile(appWorkbookContext()); };
  return ops;
}

WorkbookOperations shiftsWorkbookOperations() {
  WorkbookOperations ops;
  ops.exportToFile = [] { return ShiftsExportService::exportToFile(appWorkbookContext()); };
  return ops;
}

}  // namespace sorvanta
