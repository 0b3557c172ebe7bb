// CategoryImportExportService: the category template, the category export
// and the category import.
//
// Sheet "category.col.sheet_name" (English default "Categories") with the
// columns Name (30) and Color (20). An export lists every category by name
// (UTF-16 code units, so capitals come first), the colour as "#RRGGBB"
// without its alpha. An import matches rows to stored categories by
// lower-cased name: a match takes the row's name and, when the row gives
// one, its colour; any other row makes a new category (sort order 0).
// Rows saved stay saved when a later one fails or the import stops.
#ifndef SORVANTA_SPREADSHEETS_CATEGORY_WORKBOOK_H_
#define SORVANTA_SPREADSHEETS_CATEGORY_WORKBOOK_H_

#include <QString>

#include <QCoroTask>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/core/workbook_actions.h"
#include "data/catalog_records.h"
#include "spreadsheets/import_sheet.h"
#include "spreadsheets/workbook_files.h"

namespace sorvanta {

using CategoryImportResult = ImportCounts;

// How the service reaches the stored categories.
struct CategoryWorkbookRecords {
  std::function<QCoro::Task<std::vector<Category>>()> getAll;  // key order
  std::function<QCoro::Task<void>(Category)> save;
  // The data layer's (CategoryRepository).
  static CategoryWorkbookRecords data();
};

class CategoryImportExportService {
 public:
  // The sheet's name, widths, headers, hints and example in `language`.
  static SheetTexts sheetTexts(const QString& language);
  static const ImportLayout& layout();

  static QCoro::Task<bool> saveTemplate(WorkbookContext context);
  static QCoro::Task<bool> exportToFile(
      WorkbookContext context, CategoryWorkbookRecords records = CategoryWorkbookRecords::data());
  // None when the open dialog was cancelled.
  static QCoro::Task<std::optional<CategoryImportResult>> importFromFile(
      WorkbookContext context, std::string storeId,
      CategoryWorkbookRecords records = CategoryWorkbookRecords::data());
  // The import of a decoded workbook (the pipeline from choosing the sheet).
  static QCoro::Task<CategoryImportResult> importWorkbook(xlsx::Workbook workbook,
                                                          std::string storeId, QString language,
                                                          CategoryWorkbookRecords records);

  // The export's bytes: the categories ordered by name.
  static std::string exportWorkbook(std::vector<Category> categories, SheetTexts texts);
  // "#2196F3" for a colour; "" for none.
  static std::string colorText(std::optional<int64_t> colorInt);
  // A colour cell as an ARGB integer: "#", "0x" and "0X" removed; six
  // digits or fewer get the alpha FF, seven or more are taken as written;
  // none for an empty or non-hexadecimal text or one above FFFFFFFF.
  static std::optional<int64_t> parseHexColor(const QString& text);
};

}  // namespace sorvanta

#endif  // SORVANTA_SPREADSHEETS_CATEGORY_WORKBOOK_H_
