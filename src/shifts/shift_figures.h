// The figures of one shift as the session's live view and the closing count
// take them from the shift's sales and cash movements. Both count every sale
// of the shift whatever its status: a sale refunded in full or in part keeps
// its payments and its total, and the refund sale of a partial refund counts
// with its (positive) total and no payments. ShiftSummary (data/
// shift_summary.h), shown for an open shift's details, counts paid sales
// only; the three rules are kept apart on purpose, since the stored closing
// figures are what exports and reports read.
//
// Plain functions of their arguments; sums start at 0 and add in list order.
#ifndef SORVANTA_SHIFTS_SHIFT_FIGURES_H_
#define SORVANTA_SHIFTS_SHIFT_FIGURES_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/clock.h"
#include "data/sales_records.h"
#include "data/store_records.h"

namespace sorvanta {

struct ShiftFigures {
  double totalSales = 0.0;      // sum of total over every sale
  int64_t salesCount = 0;       // every sale
  double totalDiscounts = 0.0;  // sum of discountTotal over every sale
  // One entry per payment type met, in the order first met, named after
  // the type with a capital first letter ("card" gives "Card").
  std::vector<PaymentSummary> payments{};
  double cashPaid = 0.0;        // the "cash" payments of every sale
  double cashIn = 0.0;          // sum over the cash-in movements
  double cashOut = 0.0;         // sum over the cash-out movements
  double initialCash = 0.0;
  // initialCash + cashPaid + cashIn - cashOut, added in that order.
  double expectedCash = 0.0;

  friend bool operator==(const ShiftFigures&, const ShiftFigures&) = default;
};

// Sums of the movements of one type, whatever shift they name.
double cashInTotal(const std::vector<CashMovement>& movements);
double cashOutTotal(const std::vector<CashMovement>& movements);

// The cash paid in `sales`: every payment whose type is exactly "cash".
double cashPaidIn(const std::vector<Sale>& sales);

// The payments of every sale totalled per type (see ShiftFigures).
std::vector<PaymentSummary> paymentTotalsByType(const std::vector<Sale>& sales);

// The closing rule: the figures a close stores for a shift that opened with
// `initialCash` and has these sales and movements.
ShiftFigures closingFigures(double initialCash, const std::vector<Sale>& sales,
                            const std::vector<CashMovement>& movements);

// The live figures of the session's shift from the lists last loaded: the
// closing rule over them, except that the expected cash is 0 while the
// session holds no shift (`sessionInitialCash` none).
ShiftFigures liveFigures(std::optional<double> sessionInitialCash,
                         const std::vector<Sale>& sales,
                         const std::vector<CashMovement>& movements);

// The closing fields of a close by `closer` at `closedAt` with the counted
// cash: difference = counted - expected (negative when cash is missing). A
// note of none keeps the shift's stored note. Every amount is rounded to
// the decimals of the store's currency (`currencyCode`), the difference
// taken between the rounded amounts, so no binary remainder is stored
// (28.18, never 28.180000000000007).
ShiftClosing closingOf(const ShiftFigures& figures, double countedCash,
                       std::optional<std::string> note, const User& closer, Instant closedAt,
                       std::string_view currencyCode);

}  // namespace sorvanta

#endif  // SORVANTA_SHIFTS_SHIFT_FIGURES_H_
