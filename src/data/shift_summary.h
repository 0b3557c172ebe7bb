// ShiftSummary: the figures of one shift by the rule of sales_money.h,
// the same wherever they are shown: live for the session's shift, in the
// details of an open shift, in the close dialog, and stored at the close.
// Never stored itself; no map form.
#ifndef SORVANTA_DATA_SHIFT_SUMMARY_H_
#define SORVANTA_DATA_SHIFT_SUMMARY_H_

#include <cstdint>
#include <string>
#include <vector>

#include "data/sales_records.h"

namespace sorvanta {

// Text form: ShiftSummary(salesCount, salesTotal, refundsCount,
// refundsTotal, netSales, totalDiscounts, paymentBreakdown, cashIn,
// cashOut, openingCash, expectedCash). Every amount is rounded once to the
// currency's decimals.
struct ShiftSummary {
  int64_t salesCount = 0;       // the shift's sales, whatever their status
  double salesTotal = 0.0;      // their totals (gross)
  int64_t refundsCount = 0;     // the refunds made in the shift
  double refundsTotal = 0.0;    // what they handed back
  double netSales = 0.0;        // salesTotal - refundsTotal
  double totalDiscounts = 0.0;  // the sales' discountTotal
  // Per payment type: what it took minus what it handed back, named after
  // the type ("Cash", "Card"), in the order the types are first met.
  std::vector<PaymentSummary> paymentBreakdown{};
  double cashIn = 0.0;
  double cashOut = 0.0;
  double openingCash = 0.0;
  // openingCash + cash taken - cash handed back + cashIn - cashOut.
  double expectedCash = 0.0;

  std::string toString() const;

  friend bool operator==(const ShiftSummary&, const ShiftSummary&) = default;
};

// The figures of the shift `shiftId` that opened with `openingCash`, from
// `records` and the shift's `movements`. `records` must hold the shift's
// sales with every refund record of them, and every refund made in the
// shift with the sale it refunds and that sale's refund records; it may
// hold more (a record counts only where the rule puts it, a record given
// twice counts once). Movements are summed whatever shift they name.
// Amounts are rounded to `decimals`. Reads only its arguments.
ShiftSummary computeShiftSummary(const std::string& shiftId, const std::vector<Sale>& records,
                                 const std::vector<CashMovement>& movements, double openingCash,
                                 int decimals);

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
