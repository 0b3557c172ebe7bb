#include "spreadsheets/sales_export.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <chrono>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "data/sales_money.h"
#include "data/shift_summary.h"
#include "data/time_zone.h"
#include "i18n/translate.h"
#include "spreadsheets/paged_records.h"
#include "spreadsheets/sheet_layout.h"
#include "spreadsheets/workbook.h"
#include "spreadsheets/xlsx_writer.h"
#include "ui/formatting.h"
#include "ui/money.h"

namespace sorvanta {

namespace {

// The last two columns read each sale by the money rule (data/
// sales_money.h): what was given back for it and what it kept; a refund
// record, which is no sale, leaves them empty.
constexpr const char* kSaleHeaders[] = {
    "Sale #", "Original Sale #", "Date",     "Customer", "Cashier", "Status",   "Items",  "Subtotal",
    "Discount", "Tax",           "Total",    "Received", "Change",  "Payments", "Notes",
    "Refunded", "Net Total"};
constexpr double kSaleWidths[] = {14, 16, 20, 22, 18, 16, 8, 12, 12,
                                  10, 14, 14, 12, 30, 24, 14, 14};

constexpr const char* kLineHeaders[] = {"Sale #",     "Date",     "Product", "Qty",        "Fraction Qty",
                                        "Unit Price", "Discount", "Tax",     "Line Total", "Comment"};
constexpr double kLineWidths[] = {14, 20, 28, 8, 12, 14, 12, 10, 14, 24};

constexpr const char* kShiftHeaders[] = {
    "Status",       "Terminal",    "Opened By",   "Opened At",       "Closed By", "Closed At",
    "Duration",     "Initial Cash", "Total Sales", "Sales Count",    "Total Discounts",
    "Cash In",      "Cash Out",    "Expected Cash", "Actual Cash",   "Difference", "Payments",
    "Close Note",   "Refunds",     "Net Sales"};
constexpr double kShiftWidths[] = {10, 16, 18, 20, 18, 20, 12, 14, 14, 12,
                                   16, 12, 12, 16, 14, 14, 32, 24, 14, 14};

template <size_t N>
void beginFixedSheet(xlsx::XlsxWriter& writer, const std::string& name, const char* const (&headers)[N],
                     const double (&widths)[N]) {
  writer.addSheet(name, std::span<const double>(widths));
  std::vector<std::string_view> header(std::begin(headers), std::end(headers));
  writer.writeRow(xlsx::RowStyle::kHeader, header);
}

std::string_view statusText(SaleStatus status) {
  switch (status) {
    case SaleStatus::paid:
      return "Paid";
    case SaleStatus::refunded:
      return "Refunded";
    case SaleStatus::partialRefunded:
      return "Partial Refund";
  }
  return "";
}

std::string optionalText(const std::optional<std::string>& v) { return v ? *v : std::string(); }

// The builders run on a worker; they are made outside the coroutines (see
// sheet_layout.h).
std::function<std::string()> salesBuilder(std::vector<Sale> sales, std::string salesSheet,
                                          std::string itemsSheet, ExportFormat format) {
  return [records = std::move(sales), first = std::move(salesSheet),
          second = std::move(itemsSheet), texts = std::move(format)]() mutable {
    return SalesExportService::exportWorkbook(std::move(records), std::move(first),
                                              std::move(second), std::move(texts));
  };
}

std::function<std::string()> shiftsBuilder(std::vector<CashRegister> shifts, std::string sheetName,
                                           ExportFormat format, Instant at) {
  return [records = std::move(shifts), name = std::move(sheetName), texts = std::move(format),
          at]() mutable {
    return ShiftsExportService::exportWorkbook(std::move(records), std::move(name),
                                               std::move(texts), at);
  };
}

}  // namespace

ExportFormat ExportFormat::of(const WorkbookContext& context) {
  return {context.language, context.currencyCode.toStdString(), context.currencySymbol.toStdString()};
}

std::string exportDateTimeText(Instant t, const QString& language) {
  using namespace std::chrono;
  const LocalTime local = localTimeZone().toLocal(t);
  const auto ms = duration_cast<milliseconds>(local.time_since_epoch()).count();
  return formatDateTime(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC), language).toStdString();
}

SalesExportRecords SalesExportRecords::data() {
  return {[] { return allRecordsInPages<Sale>("sales"); }};
}

ShiftRecordsForExport ShiftRecordsForExport::data() {
  return {[] { return allRecordsInPages<CashRegister>("shifts"); }};
}

std::string SalesExportService::paymentsText(const std::vector<PaymentSummary>& payments,
                                             const ExportFormat& format) {
  std::string out;
  for (const PaymentSummary& p : payments) {
    if (!out.empty()) out += " / ";
    out += p.name + ": " + formatMoneyText(p.amount, format.currencyCode, format.currencySymbol);
  }
  return out;
}

std::string SalesExportService::exportWorkbook(std::vector<Sale> sales, std::string salesSheet,
                                               std::string itemsSheet, ExportFormat format) {
  std::stable_sort(sales.begin(), sales.end(),
                   [](const Sale& a, const Sale& b) { return a.createdAt < b.createdAt; });
  auto money = [&format](double amount) {
    return formatMoneyText(amount, format.currencyCode, format.currencySymbol);
  };
  std::vector<std::string> dates;
  dates.reserve(sales.size());
  for (const Sale& s : sales) dates.push_back(exportDateTimeText(s.createdAt, format.language));

  const int decimals = currencyDecimalsFor(format.currencyCode);
  std::unordered_map<std::string_view, std::vector<const Sale*>> refundsByNumber;
  for (const Sale& s : sales) {
    if (isRefundRecord(s)) refundsByNumber[*s.originalSaleNumber].push_back(&s);
  }
  static const std::vector<const Sale*> kNoRefunds;
  xlsx::XlsxWriter writer;
  beginFixedSheet(writer, salesSheet, kSaleHeaders, kSaleWidths);
  std::vector<std::string> row;
  for (size_t i = 0; i < sales.size(); ++i) {
    const Sale& s = sales[i];
    std::string refunded;
    std::string kept;
    if (!isRefundRecord(s)) {
      const auto found = refundsByNumber.find(s.saleNumber);
      ExactAmount given;
      for (const RefundMoney& r :
           refundsOfSale(s, found != refundsByNumber.end() ? found->second : kNoRefunds)) {
        given += r.amount;
      }
      refunded = money(given.rounded(decimals));
      kept = money((ExactAmount::of(s.total) - given).rounded(decimals));
    }
    row = {s.saleNumber,
           optionalText(s.originalSaleNumber),
           dates[i],
           optionalText(s.customerName),
           s.userName,
           std::string(statusText(s.status)),
           std::to_string(s.items.size()),
           money(s.subtotal),
           money(s.discountTotal),
           money(s.taxTotal),
           money(s.total),
           money(s.amountReceived),
           money(s.change),
           paymentsText(s.payments, format),
           optionalText(s.notes),
           refunded,
           kept};
    writer.writeRow(xlsx::RowStyle::kRecord, row);
  }
  beginFixedSheet(writer, itemsSheet, kLineHeaders, kLineWidths);
  for (size_t i = 0; i < sales.size(); ++i) {
    for (const SaleItem& line : sales[i].items) {
      row = {sales[i].saleNumber,
             dates[i],
             line.itemName,
             std::to_string(line.quantity),
             line.fractionQty ? xlsx::realNumberText(*line.fractionQty) : std::string(),
             money(line.price),
             money(line.discountAmount),
             money(line.taxAmount),
             money(static_cast<double>(line.quantity) * line.price - line.discountAmount),
             optionalText(line.comment)};
      writer.writeRow(xlsx::RowStyle::kRecord, row);
    }
  }
  return writer.finish();
}

QCoro::Task<bool> SalesExportService::exportToFile(WorkbookContext context, SalesExportRecords records) {
  std::vector<Sale> sales = co_await records.getAll();
  co_return co_await exportSales(std::move(context), std::move(sales));
}

QCoro::Task<bool> SalesExportService::exportSales(WorkbookContext context, std::vector<Sale> sales) {
  return saveWorkbook(context.dialogs,
                      translate(QStringLiteral("sale.export.save_dialog"), context.language),
                      exportFileName(QStringLiteral("sales"), QDate::currentDate()),
                      salesBuilder(std::move(sales), tr8("sale.col.sheet_sales", context.language),
                                   tr8("sale.col.sheet_items", context.language),
                                   ExportFormat::of(context)));
}

std::string ShiftsExportService::exportWorkbook(std::vector<CashRegister> shifts,
                                                std::string sheetName, ExportFormat format,
                                                Instant now) {
  std::stable_sort(shifts.begin(), shifts.end(), [](const CashRegister& a, const CashRegister& b) {
    return a.openedAt < b.openedAt;
  });
  auto money = [&format](double amount) {
    return formatMoneyText(amount, format.currencyCode, format.currencySymbol);
  };
  xlsx::XlsxWriter writer;
  beginFixedSheet(writer, sheetName, kShiftHeaders, kShiftWidths);
  std::vector<std::string> row;
  for (const CashRegister& s : shifts) {
    const bool closed = s.status == ShiftStatus::closed;
    row = {closed ? "Closed" : "Open",
           s.posName,
           s.userName,
           exportDateTimeText(s.openedAt, format.language),
           closed ? s.closedByUserName : std::string(),
           s.closedAt ? exportDateTimeText(*s.closedAt, format.language) : std::string(),
           shiftLengthText(s.openedAt, s.closedAt ? *s.closedAt : now),
           money(s.initialCash),
           money(s.totalSales),
           std::to_string(s.salesCount),
           money(s.totalDiscounts),
           money(s.cashInAmount),
           money(s.cashOutAmount),
           money(s.expectedCash),
           closed ? money(s.actualCash) : std::string(),
           closed ? money(s.difference) : std::string(),
           SalesExportService::paymentsText(s.payments, format),
           optionalText(s.closeNote),
           money(s.refundsTotal.value_or(0.0)),
           money((ExactAmount::of(s.totalSales) - ExactAmount::of(s.refundsTotal.value_or(0.0)))
                     .rounded(currencyDecimalsFor(format.currencyCode)))};
    writer.writeRow(xlsx::RowStyle::kRecord, row);
  }
  return writer.finish();
}

QCoro::Task<bool> ShiftsExportService::exportToFile(WorkbookContext context,
                                                    ShiftRecordsForExport records) {
  std::vector<CashRegister> shifts = co_await records.getAll();
  co_return co_await saveWorkbook(
      context.dialogs, translate(QStringLiteral("shift.export.save_dialog"), context.language),
      exportFileName(QStringLiteral("shifts"), QDate::currentDate()),
      shiftsBuilder(std::move(shifts), tr8("shift.col.sheet_name", context.language),
                    ExportFormat::of(context), now()));
}

}  // namespace sorvanta
