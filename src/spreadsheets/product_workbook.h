// ProductImportExportService: the product template, the product export and
// the product import.
//
// Sheet "product.col.sheet_name" (English default "Products") with eleven
// columns: Name, Price, Cost, Stock, Track Stock, Category, Fraction, Unit,
// Barcode, SKU, Description. An export lists every product in the data
// layer's order: prices and costs with two decimals, stock as the stored
// integer of base units, yes/no texts of the interface language, the
// category's name.
//
// An import needs the Name and Price columns. Per row: a price that is no
// number or below 0 skips the row; cost no number gives 0; stock is a whole
// number of base units or 0 (also for "2.5", "100.0" and values beyond 64
// bits); a category named and not known is created at once, coloured from
// the palette by the number of categories known; the row then matches a
// stored product by barcode, then SKU, then name (lower-cased, against the
// products as they were loaded, plus those the import created; one whose
// save failed is not among them). A failed product save skips the row; a
// failed category save ends the import.
// Rows are stored a few hundred at a time (ImportBatch); whatever ends the
// import, every row read before is stored first.
#ifndef SORVANTA_SPREADSHEETS_PRODUCT_WORKBOOK_H_
#define SORVANTA_SPREADSHEETS_PRODUCT_WORKBOOK_H_

#include <QString>

#include <QCoroTask>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/core/workbook_actions.h"
#include "data/catalog_records.h"
#include "spreadsheets/import_sheet.h"
#include "spreadsheets/workbook_files.h"

namespace sorvanta {

using ProductImportResult = ImportCounts;

struct ProductWorkbookRecords {
  // Every product of the box "items", in the data layer's order.
  std::function<QCoro::Task<std::vector<Item>>()> getAllItems;
  std::function<QCoro::Task<std::vector<Category>>()> getAllCategories;
  std::function<QCoro::Task<void>(Item)> saveItem;
  std::function<QCoro::Task<void>(Category)> saveCategory;
  // Stores several products all or nothing; empty: each is saved alone.
  std::function<QCoro::Task<void>(std::vector<Item>)> saveItems = {};
  static ProductWorkbookRecords data();
};

class ProductImportExportService {
 public:
  // The yes and no texts of a language ("Y"/"N", "S"/"N").
  struct YesNo {
    std::string yes;
    std::string no;
  };
  // The sheet's name, widths, headers, hints and example in `language`.
  static SheetTexts sheetTexts(const QString& language);
  static const ImportLayout& layout(const QString& language);

  static QCoro::Task<bool> saveTemplate(WorkbookContext context);
  static QCoro::Task<bool> exportToFile(
      WorkbookContext context, ProductWorkbookRecords records = ProductWorkbookRecords::data());
  static QCoro::Task<std::optional<ProductImportResult>> importFromFile(
      WorkbookContext context, std::string storeId,
      ProductWorkbookRecords records = ProductWorkbookRecords::data());
  static QCoro::Task<ProductImportResult> importWorkbook(xlsx::Workbook workbook,
                                                         std::string storeId, QString language,
                                                         ProductWorkbookRecords records);

  static YesNo yesNoTexts(const QString& language);
  static std::string exportWorkbook(std::vector<Item> items, std::vector<Category> categories,
                                    SheetTexts texts, YesNo yesNo);

  // "y", "yes", "true", "1" or the yes text give true; "n", "no", "false",
  // "0" or the no text false (lower-cased, trimmed); anything else the
  // default.
  static bool parseYesNo(const QString& text, bool fallback, const QString& yes, const QString& no);
  // "" gives kg; else the first unit whose lower-cased suffix ("kg", "m",
  // "l", "un") or name ("kg", "meter", "liter", "unit") equals the
  // lower-cased text; kg when none does.
  static UnitDisplay parseUnit(const QString& text);
};

}  // namespace sorvanta

#endif  // SORVANTA_SPREADSHEETS_PRODUCT_WORKBOOK_H_
