// The records a checkout writes: the sale built from the cart, and for each
// line of a product that tracks stock, the stock taken and its movement.
#ifndef SORVANTA_POS_SALE_BUILDER_H_
#define SORVANTA_POS_SALE_BUILDER_H_

#include <cstdint>
#include <optional>
#include <string>

#include "data/catalog_records.h"
#include "data/clock.h"
#include "data/sales_records.h"
#include "data/store_records.h"
#include "pos/cart.h"

namespace sorvanta {

// Who sells where: read from the session when checkout starts.
struct CheckoutContext {
  User user;
  Store store;
  CashRegister shift;  // the user's open shift
  POSDevice device;    // the shift's terminal
};

// A paid sale of the cart as it is now, made at `at` (createdAt and
// updatedAt), with a new id and no sale number yet. The lines and payments
// are copies; discountTotal is the lines' discounts plus the cart discount;
// only total is rounded, and `change` is rounded to the store currency's
// decimals like it. An empty note is stored as none.
Sale buildSale(const Cart& cart, const CheckoutContext& context, Instant at, double amountReceived,
               double change);

// The base units a sold line takes from stock: its quantity, or for a
// weighed line round(fractionQty * unitScale(unit) * quantity) with halves
// away from zero (`unit` is the stored product's).
int64_t stockTakenBy(const SaleItem& line, std::optional<UnitDisplay> unit);

// The stock-out movement of `quantity` base units of the stored product
// `item` for `sale`, made at the sale's creation time, with a new id.
Inventory saleMovement(const Sale& sale, const Item& item, int64_t quantity);

}  // namespace sorvanta

#endif  // SORVANTA_POS_SALE_BUILDER_H_
