#include "inventory/stock_adjustment.h"

#include <limits>
#include <stdexcept>

#include "data/record_id.h"
#include "ui/units.h"

namespace sorvanta {

std::optional<UnitDisplay> quantityUnit(const Item& item) {
  return isFractional(item) ? item.unitDisplay : std::nullopt;
}

int64_t adjustedStock(InventoryType type, int64_t stock, int64_t quantity) {
  switch (type) {
    case InventoryType::stockIn: {
      int64_t sum = 0;
      if (__builtin_add_overflow(stock, quantity, &sum)) {
        return quantity > 0 ? std::numeric_limits<int64_t>::max()
                            : std::numeric_limits<int64_t>::min();
      }
      return sum;
    }
    case InventoryType::stockOut: {
      // Already at or below 0, or taking at least what there is: 0.
      if (stock <= quantity) return 0;
      return stock - quantity;
    }
    case InventoryType::adjustment:
      return quantity;
  }
  return stock;
}

Inventory adjustmentMovement(const Item& product, const Adjustment& adjustment,
                             const Adjuster& by, std::string id, Instant at) {
  return Inventory{.id = std::move(id),
                   .storeId = by.storeId,
                   .itemId = product.id,
                   .itemName = product.name,
                   .quantity = adjustment.quantity,
                   .type = adjustment.type,
                   .reason = adjustment.reason,
                   .reference = std::nullopt,
                   .notes = adjustment.notes,
                   .userId = by.userId,
                   .userName = by.userName,
                   .synced = false,
                   .createdAt = at};
}

QCoro::Task<Item> storeAdjustment(InventoryRecords records, std::string itemId,
                                  Adjustment adjustment, Adjuster by) {
  for (int attempt = 1;; ++attempt) {
    std::optional<vorn::Map> read = co_await records.read("items", itemId);
    if (!read) throw std::runtime_error("the product " + itemId + " is no longer stored");
    const Item stored = Item::fromJson(*read);
    if (quantityUnit(stored) != adjustment.unit) {
      throw UnitChanged("the product " + itemId + " counts in another unit since it was shown");
    }
    const Instant at = now();
    Item changed =
        stored.copyWith(adjustedStock(adjustment.type, stored.stock, adjustment.quantity), at);
    const Inventory movement = adjustmentMovement(stored, adjustment, by, generateId(), at);
    std::vector<RecordWrite> writes;
    writes.push_back(
        RecordWrite::put("items", changed.id, changed.toJson()).ifStored(std::move(*read)));
    writes.push_back(RecordWrite::put("inventory", movement.id, movement.toJson()));
    try {
      co_await records.write(std::move(writes));
      co_return changed;
    } catch (const WriteConflict& conflict) {
      if (conflict.box() != "items" || attempt >= kMaxAdjustAttempts) throw;
      // The product was written since it was read: read it again.
    }
  }
}

}  // namespace sorvanta
