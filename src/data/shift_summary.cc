#include "data/shift_summary.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "data/record_forms.h"
#include "data/sales_money.h"

namespace sorvanta {

std::string ShiftSummary::toString() const {
  return TextForm("ShiftSummary")
      .add("salesCount", salesCount)
      .add("salesTotal", salesTotal)
      .add("refundsCount", refundsCount)
      .add("refundsTotal", refundsTotal)
      .add("netSales", netSales)
      .add("totalDiscounts", totalDiscounts)
      .add("paymentBreakdown", paymentBreakdown)
      .add("cashIn", cashIn)
      .add("cashOut", cashOut)
      .add("openingCash", openingCash)
      .add("expectedCash", expectedCash)
      .str();
}

ShiftSummary computeShiftSummary(const std::string& shiftId, const std::vector<Sale>& records,
                                 const std::vector<CashMovement>& movements, double openingCash,
                                 int decimals) {
  // Each record once, by its id.
  std::vector<const Sale*> unique;
  std::unordered_set<std::string_view> seen;
  for (const Sale& r : records) {
    if (seen.insert(r.id).second) unique.push_back(&r);
  }
  std::unordered_map<std::string_view, std::vector<const Sale*>> refundsByNumber;
  std::unordered_set<std::string_view> saleNumbers;
  for (const Sale* r : unique) {
    if (isRefundRecord(*r)) {
      refundsByNumber[*r->originalSaleNumber].push_back(r);
    } else {
      saleNumbers.insert(r->saleNumber);
    }
  }
  const auto madeHere = [&shiftId](const Sale& refund) {
    const std::optional<std::string_view> shift = refundShiftOf(refund);
    return shift && *shift == shiftId;
  };

  MoneyTally tally;
  static const std::vector<const Sale*> kNone;
  for (const Sale* sale : unique) {
    if (isRefundRecord(*sale)) {
      // A refund whose sale is not at hand: all of it in cash.
      if (!saleNumbers.contains(*sale->originalSaleNumber) && madeHere(*sale)) {
        tally.addRefund(refundWithoutSale(*sale));
      }
      continue;
    }
    if (sale->shiftId == shiftId) tally.addSale(*sale);
    const auto found = refundsByNumber.find(sale->saleNumber);
    for (const RefundMoney& refund :
         refundsOfSale(*sale, found != refundsByNumber.end() ? found->second : kNone)) {
      if (madeHere(*refund.record)) tally.addRefund(refund);
    }
  }

  ExactAmount in;
  ExactAmount out;
  for (const CashMovement& m : movements) {
    (m.type == CashMovementType::cashIn ? in : out) += ExactAmount::of(m.amount);
  }
  const ExactAmount opening = ExactAmount::of(openingCash);
  const ExactAmount expected =
      opening + tally.cashTaken() - tally.cashHandedBack() + in - out;
  return ShiftSummary{.salesCount = tally.salesCount(),
                      .salesTotal = tally.gross().rounded(decimals),
                      .refundsCount = tally.refundsCount(),
                      .refundsTotal = tally.givenBack().rounded(decimals),
                      .netSales = tally.net().rounded(decimals),
                      .totalDiscounts = tally.discounts().rounded(decimals),
                      .paymentBreakdown = tally.byType(decimals),
                      .cashIn = in.rounded(decimals),
                      .cashOut = out.rounded(decimals),
                      .openingCash = opening.rounded(decimals),
                      .expectedCash = expected.rounded(decimals)};
}

bool isBalanced(double difference) {
  return difference == 0 || std::round(std::fabs(difference) * 1e9) < 1e7;
}

std::string shiftLengthText(Instant from, Instant to) {
  using namespace std::chrono;
  const auto minutesTotal = duration_cast<minutes>(to - from).count();  // towards zero
  const auto hours = minutesTotal / 60;
  const auto mins = minutesTotal - 60 * hours;
  if (hours >= 1) return std::to_string(hours) + "h " + std::to_string(mins) + "m";
  return std::to_string(mins) + "m";
}

}  // namespace sorvanta
