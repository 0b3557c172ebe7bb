#include "data/refunded_lines.h"

#include <algorithm>
#include <cstdio>

#include "data/saturating.h"

namespace sorvanta {

std::string refundLineKey(const SaleItem& line) {
  if (!line.productId.empty()) return line.productId;
  // A unit separator cannot start a record id: inline keys never meet
  // product keys.
  char price[64];
  std::snprintf(price, sizeof price, "%.17g", line.price);
  return "\x1f" + line.itemName + "\x1f" + price;
}

void addRefundedQuantities(const Sale& refund, RefundedQuantities& into) {
  for (const SaleItem& line : refund.items) {
    int64_t& sum = into[refundLineKey(line)];
    sum = saturatingAdd(sum, line.quantity);
  }
}

RefundedQuantities refundedQuantities(const std::vector<Sale>& refunds) {
  RefundedQuantities out;
  for (const Sale& refund : refunds) addRefundedQuantities(refund, out);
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

}  // namespace sorvanta
