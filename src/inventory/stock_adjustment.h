// A stock adjustment by hand: goods received (stock in), goods taken out
// (stock out) or a count that replaces the stock (adjustment), each with a
// reason and optional notes, leaving one movement in the box "inventory".
//
// storeAdjustment starts from the product as it is stored when the save
// runs, not from a copy a page loaded earlier, so a sale or another
// adjustment made meanwhile keeps its effect. The new product and its
// movement are stored as one batch, all or nothing, and the product only
// while it is still the record that was read: when another write (a sale
// on another PC, say) came between the read and the write, the product is
// read again and the adjustment computed anew, at most
// kMaxAdjustAttempts times in all. The quantity was converted to base
// units with the unit the dialog showed; when the product as stored counts
// in another unit (it was re-saved meanwhile, say from kg to whole items),
// nothing is stored and UnitChanged tells why.
#ifndef SORVANTA_INVENTORY_STOCK_ADJUSTMENT_H_
#define SORVANTA_INVENTORY_STOCK_ADJUSTMENT_H_

#include <QCoroTask>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "data/catalog_records.h"
#include "data/clock.h"
#include "data/enums.h"
#include "inventory/inventory_records.h"

namespace sorvanta {

// The unit a typed quantity of `item` converts with: its unit when it is
// sold by fraction (isFractional), else none (whole items).
std::optional<UnitDisplay> quantityUnit(const Item& item);

// What the user asked for. `quantity` is in base units of `unit` (the
// quantityUnit of the product as the dialog showed it) and never negative.
struct Adjustment {
  InventoryType type = InventoryType::stockIn;
  InventoryReason reason = InventoryReason::purchase;
  int64_t quantity = 0;
  std::optional<std::string> notes{};  // trimmed; none when nothing is left
  std::optional<UnitDisplay> unit{};
};

// The product as stored counts in another unit than the adjustment's
// quantity was typed in.
class UnitChanged : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Who adjusts, and for which store.
struct Adjuster {
  std::string storeId;
  std::string userId;
  std::string userName;
};

// The stock after the movement: stock in s + q, stock out the larger of 0
// and s - q, adjustment q. Sums beyond the 64-bit range stop at its ends.
int64_t adjustedStock(InventoryType type, int64_t stock, int64_t quantity);

// The movement of `adjustment` on `product`: the product's id and current
// name, the entered quantity (also when a stock out stops at 0), no
// reference, synced false, made at `at` under `id`.
Inventory adjustmentMovement(const Item& product, const Adjustment& adjustment,
                             const Adjuster& by, std::string id, Instant at);

inline constexpr int kMaxAdjustAttempts = 8;

// Reads the product under `itemId` as stored now, computes its new stock
// from that, and stores the product (new stock, updatedAt now, synced
// false, every other field as read) with its movement. Gives the stored
// product. Throws, with nothing stored, UnitChanged when the stored
// product's quantityUnit is not the adjustment's unit, and another error
// when the product is no longer stored, a read or the write fails, or the
// product kept changing.
QCoro::Task<Item> storeAdjustment(InventoryRecords records, std::string itemId,
                                  Adjustment adjustment, Adjuster by);

}  // namespace sorvanta

#endif  // SORVANTA_INVENTORY_STOCK_ADJUSTMENT_H_
