// What of a sale has been given back and what still can be, worked out
// from the sale and its refund records alone (plain values, no storage).
//
// A line is known by its key: its productId, or for a line typed in by hand
// (productId "") its name and price, so that two such lines of one sale are
// told apart and a refund line, which copies both, finds its line again.
// Lines of one sale that share a key are one pool: what was refunded of the
// key is taken from the first of them, then the next.
#ifndef SORVANTA_SALES_REFUND_LINES_H_
#define SORVANTA_SALES_REFUND_LINES_H_

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/enums.h"
#include "data/sales_records.h"

namespace sorvanta {

std::string refundLineKey(const SaleItem& line);

// Key -> quantity refunded by the records.
using RefundedQuantities = std::map<std::string, int64_t>;
RefundedQuantities refundedQuantities(const std::vector<Sale>& refunds);

// Per line of `sale`, in order, the quantity still refundable (0 up to the
// line's quantity).
std::vector<int64_t> refundableQuantities(const Sale& sale, const RefundedQuantities& refunded);

// Whether the refunds cover every line of the sale (a sale without lines:
// true).
bool allLinesRefunded(const Sale& sale, const std::vector<Sale>& refunds);

// The money figures of a refund record.
struct RefundAmounts {
  double subtotal = 0.0;  // sum of price * quantity of its lines, not rounded
  double discountTotal = 0.0;
  double taxTotal = 0.0;
  double total = 0.0;  // rounded to the currency
  friend bool operator==(const RefundAmounts&, const RefundAmounts&) = default;
};

// The figures of a refund of `lines` from `sale`: the lines' subtotal
// scaled by the sale's total over its subtotal (the cart discount and the
// tax shared out), rounded to the currency. When `last` (the refund covers
// what is left of the sale), the total is exactly what the earlier refunds
// (`earlier`) left of the sale's total. The discount and tax shares make
// the record add up the way the sale does (tax added or included).
RefundAmounts refundAmounts(const Sale& sale, const std::vector<SaleItem>& lines,
                            const std::vector<Sale>& earlier, bool last,
                            const std::string& currencyCode);

// The base units a line puts back into stock, as checkout took them: its
// quantity, or a weighed line's amount times its quantity in base units of
// the product's unit.
int64_t restockQuantity(const SaleItem& line, std::optional<UnitDisplay> unit);

}  // namespace sorvanta

#endif  // SORVANTA_SALES_REFUND_LINES_H_
