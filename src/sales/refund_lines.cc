#include "sales/refund_lines.h"

#include <cmath>

#include "data/sales_money.h"
#include "ui/money.h"
#include "ui/units.h"

namespace sorvanta {

RefundAmounts refundAmounts(const Sale& sale, const std::vector<SaleItem>& lines,
                            const std::vector<Sale>& earlier, bool last,
                            const std::string& currencyCode) {
  RefundAmounts a;
  for (const SaleItem& line : lines) a.subtotal += line.price * static_cast<double>(line.quantity);
  ExactAmount valueNow = linesValue(lines);
  ExactAmount givenBefore;
  for (const Sale& r : earlier) {
    valueNow += linesValue(r.items);
    givenBefore += ExactAmount::of(r.total);
  }
  const int decimals = currencyDecimalsFor(currencyCode);
  a.total = refundAmount(ExactAmount::of(sale.total), ExactAmount::of(sale.subtotal), valueNow,
                         givenBefore, last, decimals)
                .rounded(decimals);
  const double share = sale.subtotal != 0.0 ? a.subtotal / sale.subtotal : 0.0;
  a.taxTotal = sale.taxTotal * share;
  a.discountTotal = a.subtotal + (taxAddedToTotal(sale) ? a.taxTotal : 0.0) - a.total;
  return a;
}

bool taxAddedToTotal(const Sale& sale) {
  const double added = sale.subtotal - sale.discountTotal + sale.taxTotal - sale.total;
  const double inside = sale.subtotal - sale.discountTotal - sale.total;
  return std::fabs(added) <= std::fabs(inside);
}

int64_t restockQuantity(const SaleItem& line, std::optional<UnitDisplay> unit) {
  if (!line.fractionQty) return line.quantity;
  return toBaseUnits(*line.fractionQty, unit, line.quantity);
}

}  // namespace sorvanta
