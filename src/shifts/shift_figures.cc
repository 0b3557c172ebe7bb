#include "shifts/shift_figures.h"

#include "data/sales_money.h"
#include "ui/money.h"

namespace sorvanta {

ShiftClosing closingOf(const ShiftSummary& summary, double countedCash,
                       std::optional<std::string> note, const User& closer, Instant closedAt,
                       std::string_view currencyCode) {
  const int decimals = currencyDecimalsFor(currencyCode);
  const auto money = [decimals](double amount) {
    return ExactAmount::of(amount).rounded(decimals);
  };
  const ExactAmount expected = ExactAmount::of(summary.expectedCash).roundedTo(decimals);
  const ExactAmount counted = ExactAmount::of(countedCash).roundedTo(decimals);
  std::vector<PaymentSummary> payments = summary.paymentBreakdown;
  for (PaymentSummary& p : payments) p.amount = money(p.amount);
  return ShiftClosing{.closedByUserId = closer.id,
                      .closedByUserName = closer.name,
                      .closedAt = closedAt,
                      .payments = std::move(payments),
                      .totalSales = money(summary.salesTotal),
                      .salesCount = summary.salesCount,
                      .totalDiscounts = money(summary.totalDiscounts),
                      .refundsCount = summary.refundsCount,
                      .refundsTotal = money(summary.refundsTotal),
                      .cashInAmount = money(summary.cashIn),
                      .cashOutAmount = money(summary.cashOut),
                      .expectedCash = expected.rounded(decimals),
                      .actualCash = counted.rounded(decimals),
                      .difference = (counted - expected).rounded(decimals),
                      .closeNote = std::move(note)};
}

}  // namespace sorvanta
