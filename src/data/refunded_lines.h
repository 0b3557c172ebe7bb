// What of a sale has been given back and what is still kept, worked out
// from the sale and its refund records alone (plain values, no storage).
//
// A line is known by its key: its productId, or for a line typed in by hand
// (productId "") its name and price, so that two such lines of one sale are
// told apart and a refund line, which copies both, finds its line again.
// Lines of one sale that share a key are one pool: what was refunded of the
// key is taken from the first of them, then the next.
#ifndef SORVANTA_DATA_REFUNDED_LINES_H_
#define SORVANTA_DATA_REFUNDED_LINES_H_

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/sales_records.h"

namespace sorvanta {

std::string refundLineKey(const SaleItem& line);

// Key -> quantity refunded by the records.
using RefundedQuantities = std::map<std::string, int64_t>;
RefundedQuantities refundedQuantities(const std::vector<Sale>& refunds);
void addRefundedQuantities(const Sale& refund, RefundedQuantities& into);

// Per line of `sale`, in order, the quantity still refundable, which is
// also the quantity the shop kept (0 up to the line's quantity).
std::vector<int64_t> refundableQuantities(const Sale& sale, const RefundedQuantities& refunded);

// Whether the refunds cover every line of the sale (a sale without lines:
// true).
bool allLinesRefunded(const Sale& sale, const std::vector<Sale>& refunds);

}  // namespace sorvanta

#endif  // SORVANTA_DATA_REFUNDED_LINES_H_
