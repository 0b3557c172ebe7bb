#include "data/shift_summary.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "data/record_forms.h"

namespace sorvanta {

double ShiftSummary::expectedCash() const {
  double cash = 0.0;
  for (const PaymentSummary& p : paymentBreakdown)
    if (p.type == "cash") cash = cash + p.amount;
  return ((openingCash + cash) + cashIn) - cashOut;
}

std::string ShiftSummary::toString() const {
  return TextForm("ShiftSummary")
      .add("salesCount", salesCount)
      .add("salesTotal", salesTotal)
      .add("refundsCount", refundsCount)
      .add("refundsTotal", refundsTotal)
      .add("totalDiscounts", totalDiscounts)
      .add("paymentBreakdown", paymentBreakdown)
      .add("cashIn", cashIn)
      .add("cashOut", cashOut)
      .add("openingCash", openingCash)
      .add("expectedCash", expectedCash())
      .str();
}

ShiftSummary computeShiftSummary(const std::vector<CashMovement>& movements,
                                 const std::vector<Sale>& sales, double openingCash) {
  ShiftSummary s;
  s.openingCash = openingCash;
  for (const Sale& sale : sales) {
    if (sale.status == SaleStatus::paid) {
      ++s.salesCount;
      s.salesTotal += sale.total;
      s.totalDiscounts += sale.discountTotal;
      for (const PaymentSummary& p : sale.payments) {
        auto& breakdown = s.paymentBreakdown;
        auto entry = std::find_if(breakdown.begin(), breakdown.end(),
                                  [&](const PaymentSummary& e) { return e.type == p.type; });
        if (entry == breakdown.end()) {
          breakdown.push_back(PaymentSummary{.type = p.type, .name = p.name, .amount = 0.0 + p.amount});
        } else {
          entry->name = p.name;
          entry->amount += p.amount;
        }
      }
    } else {
      ++s.refundsCount;
      s.refundsTotal += sale.total;
    }
  }
  for (const CashMovement& m : movements) {
    if (m.type == CashMovementType::cashIn) {
      s.cashIn += m.amount;
    } else {
      s.cashOut += m.amount;
    }
  }
  return s;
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
