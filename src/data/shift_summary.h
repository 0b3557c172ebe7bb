// ShiftSummary: the figures of an open shift whose details are shown,
// computed from its sales and cash movements; never stored, no map form.
// Only paid sales count as sales; refunded and partly refunded sales (a
// refund sale included) count as refunds.
#ifndef SORVANTA_DATA_SHIFT_SUMMARY_H_
#define SORVANTA_DATA_SHIFT_SUMMARY_H_

#include <cstdint>
#include <string>
#include <vector>

#include "data/sales_records.h"

namespace sorvanta {

// Text form: ShiftSummary(salesCount, salesTotal, refundsCount,
// refundsTotal, totalDiscounts, paymentBreakdown, cashIn, cashOut,
// openingCash, expectedCash).
struct ShiftSummary {
  int64_t salesCount = 0;        // paid sales
  double salesTotal = 0.0;       // sum of their totals
  int64_t refundsCount = 0;      // refunded and partly refunded sales
  double refundsTotal = 0.0;     // sum of their totals
  double totalDiscounts = 0.0;   // sum of the paid sales' discountTotal
  std::vector<PaymentSummary> paymentBreakdown{};  // one entry per payment type
  double cashIn = 0.0;
  double cashOut = 0.0;
  double openingCash = 0.0;

  // openingCash + the amounts of the breakdown entries whose type is exactly
  // "cash" + cashIn - cashOut, added in that order.
  double expectedCash() const;
  std::string toString() const;

  friend bool operator==(const ShiftSummary&, const ShiftSummary&) = default;
};

// The summary of the given movements and sales, in the order given. The
// breakdown walks the paid sales' payments: one entry per type, in the
// order the types are first met, holding the sum of that type's amounts and
// the name of its last payment. Movements are summed whatever their shift.
// Sums start at 0.0 and add in list order. Reads only its arguments.
ShiftSummary computeShiftSummary(const std::vector<CashMovement>& movements,
                                 const std::vector<Sale>& sales, double openingCash);

// Whether a difference between counted and expected cash counts as none:
// 0, or less than 0.01 away from it. The distance is first rounded to nine
// decimals, so a cent short computed in binary (139.99 - 140 gives
// -0.0099999999999909) is a cent, not balanced. NaN is not balanced.
bool isBalanced(double difference);

// How long a shift ran, the same on the shifts screens and the printed
// report: whole minutes cut towards zero, "2h 5m" from an hour up, "45m"
// below.
std::string shiftLengthText(Instant from, Instant to);

}  // namespace sorvanta

#endif  // SORVANTA_DATA_SHIFT_SUMMARY_H_
