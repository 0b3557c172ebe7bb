#include "pos/sale_builder.h"

#include "data/record_id.h"
#include "ui/money.h"
#include "ui/units.h"

namespace sorvanta {

Sale buildSale(const Cart& cart, const CheckoutContext& context, Instant at, double amountReceived,
               double change) {
  const Store& store = context.store;
  const CartTotals totals = cart.totals(store.taxType, store.currencyCode);
  Sale sale{.id = generateId(),
            .saleNumber = "",
            .storeId = store.id,
            .shiftId = context.shift.id,
            .userId = context.user.id,
            .userName = context.user.name,
            .posId = context.device.id,
            .posName = context.device.name,
            .items = cart.lines(),
            .payments = cart.payments(),
            .subtotal = totals.subtotal,
            .discountTotal = totals.itemDiscountTotal + totals.cartDiscount,
            .taxTotal = totals.taxTotal,
            .total = totals.total,
            .amountReceived = amountReceived,
            .change = roundToCurrency(change, store.currencyCode),
            .status = SaleStatus::paid,
            .synced = false,
            .createdAt = at,
            .updatedAt = at};
  if (cart.customer()) {
    sale.customerId = cart.customer()->id;
    sale.customerName = cart.customer()->name;
  }
  if (!cart.notes().empty()) sale.notes = cart.notes();
  return sale;
}

int64_t stockTakenBy(const SaleItem& line, std::optional<UnitDisplay> unit) {
  if (!line.fractionQty) return line.quantity;
  return toBaseUnits(*line.fractionQty, unit, line.quantity);
}

Inventory saleMovement(const Sale& sale, const Item& item, int64_t quantity) {
  return Inventory{.id = generateId(),
                   .storeId = sale.storeId,
                   .itemId = item.id,
                   .itemName = item.name,
                   .quantity = quantity,
                   .type = InventoryType::stockOut,
                   .reason = InventoryReason::sale,
                   .reference = sale.id,
                   .notes = std::nullopt,
                   .userId = sale.userId,
                   .userName = sale.userName,
                   .synced = false,
                   .createdAt = sale.createdAt};
}

}  // namespace sorvanta
