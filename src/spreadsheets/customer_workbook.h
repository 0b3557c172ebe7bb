// CustomerImportExportService: the customer template, the customer export
// and the customer import.
//
// Sheet "customer.col.sheet_name" (English default "Customers") with the
// columns Name (28), Phone (18), Email (28), Address (30), City (16) and
// Notes (30); state, country and postal code are not in it. An export
// lists every customer in the data layer's order. An import matches a row
// by lower-cased phone, then e-mail, then name; a match takes the row's
// name and every non-empty cell, keeping its own value where the row's
// cell is empty (taken from the customer as it was loaded), and never
// changes state, country or postal code. Other rows make new customers,
// which later rows then match. Rows saved stay saved when a later one
// fails or the import stops.
#ifndef SORVANTA_SPREADSHEETS_CUSTOMER_WORKBOOK_H_
#define SORVANTA_SPREADSHEETS_CUSTOMER_WORKBOOK_H_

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

using CustomerImportResult = ImportCounts;

struct CustomerWorkbookRecords {
  // Every customer of the box "customers", in the data layer's order.
  std::function<QCoro::Task<std::vector<Customer>>()> getAll;
  // Stores the customer as it is (no duplicate-phone test).
  std::function<QCoro::Task<void>(Customer)> save;
  static CustomerWorkbookRecords data();
};

class CustomerImportExportService {
 public:
  // The sheet's name, widths, headers, hints and example in `language`.
  static SheetTexts sheetTexts(const QString& language);
  static const ImportLayout& layout();

  static QCoro::Task<bool> saveTemplate(WorkbookContext context);
  static QCoro::Task<bool> exportToFile(
      WorkbookContext context, CustomerWorkbookRecords records = CustomerWorkbookRecords::data());
  static QCoro::Task<std::optional<CustomerImportResult>> importFromFile(
      WorkbookContext context, std::string storeId,
      CustomerWorkbookRecords records = CustomerWorkbookRecords::data());
  static QCoro::Task<CustomerImportResult> importWorkbook(xlsx::Workbook workbook,
                                                          std::string storeId, QString language,
                                                          CustomerWorkbookRecords records);

  static std::string exportWorkbook(std::vector<Customer> customers, SheetTexts texts);
};

}  // namespace sorvanta

#endif  // SORVANTA_SPREADSHEETS_CUSTOMER_WORKBOOK_H_
