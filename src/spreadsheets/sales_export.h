// SalesExportService and ShiftsExportService: every stored sale (two
// sheets: one row per sale, one row per line) and every stored shift (one
// sheet), whatever their status or store, oldest first.
//
// Headers are fixed English texts in every language; sheet names, dates
// and money follow the interface language and the store's currency. Money
// is formatMoney of the amount; dates are formatDateTime of the local time;
// a list of payments is "name: money" joined with " / ". The sales sheet
// ends with what was given back for each sale and what it kept, and the
// shifts sheet with the refunds made in each shift and its net sales, by
// the money rule (data/sales_money.h).
#ifndef SORVANTA_SPREADSHEETS_SALES_EXPORT_H_
#define SORVANTA_SPREADSHEETS_SALES_EXPORT_H_

#include <QString>

#include <QCoroTask>
#include <functional>
#include <string>
#include <vector>

#include "data/clock.h"
#include "data/sales_records.h"
#include "spreadsheets/workbook_files.h"

namespace sorvanta {

// How the export texts are written: plain values, safe on a worker.
struct ExportFormat {
  QString language;
  std::string currencyCode;
  std::string currencySymbol;
  static ExportFormat of(const WorkbookContext& context);
};

struct SalesExportRecords {
  std::function<QCoro::Task<std::vector<Sale>>()> getAll;  // every sale of "sales"
  static SalesExportRecords data();
};

struct ShiftRecordsForExport {
  std::function<QCoro::Task<std::vector<CashRegister>>()> getAll;  // every shift of "shifts"
  static ShiftRecordsForExport data();
};

class SalesExportService {
 public:
  // Loads every sale and writes them.
  static QCoro::Task<bool> exportToFile(WorkbookContext context,
                                        SalesExportRecords records = SalesExportRecords::data());
  // Writes these sales.
  static QCoro::Task<bool> exportSales(WorkbookContext context, std::vector<Sale> sales);

  // The workbook of these sales; sheet names as given.
  static std::string exportWorkbook(std::vector<Sale> sales, std::string salesSheet,
                                    std::string itemsSheet, ExportFormat format);
  // "Cash: $10.00 / Card: $5.00"; "" for none.
  static std::string paymentsText(const std::vector<PaymentSummary>& payments,
                                  const ExportFormat& format);
};

class ShiftsExportService {
 public:
  static QCoro::Task<bool> exportToFile(WorkbookContext context,
                                        ShiftRecordsForExport records = ShiftRecordsForExport::data());
  // The workbook of these shifts; an open shift's duration runs to `now`.
  static std::string exportWorkbook(std::vector<CashRegister> shifts, std::string sheetName,
                                    ExportFormat format, Instant now);
};

// The date and time of `t` as the screens show it in `language`.
std::string exportDateTimeText(Instant t, const QString& language);

}  // namespace sorvanta

#endif  // SORVANTA_SPREADSHEETS_SALES_EXPORT_H_
