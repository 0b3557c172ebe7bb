#include "shifts/shift_figures.h"

#include <algorithm>

#include "ui/money.h"

namespace sorvanta {
namespace {

std::string capitalised(const std::string& type) {
  std::string name = type;
  if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return name;
}

double movementsOf(const std::vector<CashMovement>& movements, CashMovementType type) {
  double sum = 0.0;
  for (const CashMovement& m : movements)
    if (m.type == type) sum += m.amount;
  return sum;
}

}  // namespace

double cashInTotal(const std::vector<CashMovement>& movements) {
  return movementsOf(movements, CashMovementType::cashIn);
}

double cashOutTotal(const std::vector<CashMovement>& movements) {
  return movementsOf(movements, CashMovementType::cashOut);
}

double cashPaidIn(const std::vector<Sale>& sales) {
  double sum = 0.0;
  for (const Sale& sale : sales)
    for (const PaymentSummary& p : sale.payments)
      if (p.type == "cash") sum += p.amount;
  return sum;
}

std::vector<PaymentSummary> paymentTotalsByType(const std::vector<Sale>& sales) {
  std::vector<PaymentSummary> totals;
  for (const Sale& sale : sales) {
    for (const PaymentSummary& p : sale.payments) {
      auto entry = std::find_if(totals.begin(), totals.end(),
                                [&](const PaymentSummary& t) { return t.type == p.type; });
      if (entry == totals.end()) {
        totals.push_back(PaymentSummary{.type = p.type, .name = capitalised(p.type),
                                        .amount = 0.0 + p.amount});
      } else {
        entry->amount += p.amount;
      }
    }
  }
  return totals;
}

ShiftFigures closingFigures(double initialCash, const std::vector<Sale>& sales,
                            const std::vector<CashMovement>& movements) {
  ShiftFigures f;
  for (const Sale& sale : sales) {
    f.totalSales += sale.total;
    f.totalDiscounts += sale.discountTotal;
  }
  f.salesCount = static_cast<int64_t>(sales.size());
  f.payments = paymentTotalsByType(sales);
  f.cashPaid = cashPaidIn(sales);
  f.cashIn = cashInTotal(movements);
  f.cashOut = cashOutTotal(movements);
  f.initialCash = initialCash;
  f.expectedCash = ((initialCash + f.cashPaid) + f.cashIn) - f.cashOut;
  return f;
}

ShiftFigures liveFigures(std::optional<double> sessionInitialCash,
                         const std::vector<Sale>& sales,
                         const std::vector<CashMovement>& movements) {
  ShiftFigures f = closingFigures(sessionInitialCash.value_or(0.0), sales, movements);
  if (!sessionInitialCash) f.expectedCash = 0.0;
  return f;
}

ShiftClosing closingOf(const ShiftFigures& figures, double countedCash,
                       std::optional<std::string> note, const User& closer, Instant closedAt,
                       std::string_view currencyCode) {
  const auto money = [currencyCode](double amount) { return roundToCurrency(amount, currencyCode); };
  std::vector<PaymentSummary> payments = figures.payments;
  for (PaymentSummary& p : payments) p.amount = money(p.amount);
  const double expected = money(figures.expectedCash);
  const double counted = money(countedCash);
  return ShiftClosing{.closedByUserId = closer.id,
                      .closedByUserName = closer.name,
                      .closedAt = closedAt,
                      .payments = std::move(payments),
                      .totalSales = money(figures.totalSales),
                      .salesCount = figures.salesCount,
                      .totalDiscounts = money(figures.totalDiscounts),
                      .cashInAmount = money(figures.cashIn),
                      .cashOutAmount = money(figures.cashOut),
                      .expectedCash = expected,
                      .actualCash = counted,
                      .difference = money(counted - expected),
                      .closeNote = std::move(note)};
}

}  // namespace sorvanta
