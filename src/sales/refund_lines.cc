#include "sales/refund_lines.h"

#include <algorithm>
#include <cmath>

#include <cstdio>

#include "data/saturating.h"
#include "ui/money.h"
#include "ui/units.h"

namespace sorvanta {

std::string refundLineKey(const SaleItem& line) {
  if (!line.productId.empty()) return line.productId;
  // A unit separator cannot start a record id: inline keys never meet
  // product keys.
  char price[64];
  std::snprintf(price, sizeof price, "%.17g", line.price);
  return "\x1f" + line.itemName + "\x1f" + price;
}

RefundedQuantities refundedQuantities(const std::vector<Sale>& refunds) {
  RefundedQuantities out;
  for (const Sale& refund : refunds) {
    for (const SaleItem& line : refund.items) {
      int64_t& sum = out[refundLineKey(line)];
      sum = saturatingAdd(sum, line.quantity);
    }
  }
  return out;
}

std::vector<int64_t> refundableQuantities(const Sale& sale, const RefundedQuantities& refunded) {
  RefundedQuantities left = refunded;
  std::vector<int64_t> out;
  out.reserve(sale.items.size());
  for (const SaleItem& line : sale.items) {
    int64_t& pool = left[refundLineKey(line)];
    const int64_t quantity = std::max<int64_t>(0, line.quantity);
    const int64_t taken = std::clamp<int64_t>(pool, 0, quantity);
    pool -= taken;
    out.push_back(quantity - taken);
  }
  return out;
}

bool allLinesRefunded(const Sale& sale, const std::vector<Sale>& refunds) {
  for (int64_t q : refundableQuantities(sale, refundedQuantities(refunds))) {
    if (q > 0) return false;
  }
  return true;
}

RefundAmounts refundAmounts(const Sale& sale, const std::vector<SaleItem>& lines,
                            const std::vector<Sale>& earlier, bool last,
                            const std::string& currencyCode) {
  RefundAmounts a;
  for (const SaleItem& line : lines) a.subtotal += line.price * static_cast<double>(line.quantity);
  const double share = sale.subtotal != 0.0 ? a.subtotal / sale.subtotal : 0.0;
  if (last) {
    double given = 0.0;
    for (const Sale& r : earlier) given += r.total;
    a.total = roundToCurrency(sale.total - given, currencyCode);
  } else {
    a.total = roundToCurrency(sale.total * share, currencyCode);
  }
  a.taxTotal = sale.taxTotal * share;
  // Tax added to the total (exclusive) or inside the prices (inclusive):
  // whichever way the sale's own figures add up.
  const double added = sale.subtotal - sale.discountTotal + sale.taxTotal - sale.total;
  const double inside = sale.subtotal - sale.discountTotal - sale.total;
  const bool taxAdded = std::fabs(added) <= std::fabs(inside);
  a.discountTotal = a.subtotal + (taxAdded ? a.taxTotal : 0.0) - a.total;
  return a;
}

int64_t restockQuantity(const SaleItem& line, std::optional<UnitDisplay> unit) {
  if (!line.fractionQty) return line.quantity;
  return toBaseUnits(*line.fractionQty, unit, line.quantity);
}

}  // namespace sorvanta
