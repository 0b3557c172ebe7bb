// The figures of a refund record and the stock a refunded line puts back
// (plain values, no storage). What is still refundable of each line is
// data/refunded_lines.h.
#ifndef SORVANTA_SALES_REFUND_LINES_H_
#define SORVANTA_SALES_REFUND_LINES_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/enums.h"
#include "data/refunded_lines.h"
#include "data/sales_records.h"

namespace sorvanta {

// The money figures of a refund record.
struct RefundAmounts {
  double subtotal = 0.0;  // sum of price * quantity of its lines, not rounded
  double discountTotal = 0.0;
  double taxTotal = 0.0;
  double total = 0.0;  // rounded to the currency
  friend bool operator==(const RefundAmounts&, const RefundAmounts&) = default;
};

// The figures of a refund of `lines` from `sale` after the refunds
// `earlier`: its total is refundAmount (data/sales_money.h) of everything
// refunded so far, rounded to the currency, so the refunds of a sale never
// hand back more than it took and, when `last` (the refund covers what is
// left of the sale), all of them hand back exactly its total. The
// discount and tax shares make the record add up the way the sale does
// (tax added or included).
RefundAmounts refundAmounts(const Sale& sale, const std::vector<SaleItem>& lines,
                            const std::vector<Sale>& earlier, bool last,
                            const std::string& currencyCode);

// Whether the sale's tax was added to its total (prices without tax) rather
// than included in its prices: whichever way its own figures add up.
bool taxAddedToTotal(const Sale& sale);

// The base units a line puts back into stock, as checkout took them: its
// quantity, or a weighed line's amount times its quantity in base units of
// the product's unit.
int64_t restockQuantity(const SaleItem& line, std::optional<UnitDisplay> unit);

}  // namespace sorvanta

#endif  // SORVANTA_SALES_REFUND_LINES_H_
