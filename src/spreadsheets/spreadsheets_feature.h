// The spreadsheet workbooks as a feature: no page of their own. Their
// operations reach the pages that import and export through the root
// (workbook_services.h), and their menus are QML types of this module.
#ifndef SORVANTA_SPREADSHEETS_SPREADSHEETS_FEATURE_H_
#define SORVANTA_SPREADSHEETS_SPREADSHEETS_FEATURE_H_

#include "app/core/feature.h"

namespace sorvanta {

Feature spreadsheetsFeature(const AppContext& app);

}  // namespace sorvanta

#endif  // SORVANTA_SPREADSHEETS_SPREADSHEETS_FEATURE_H_
