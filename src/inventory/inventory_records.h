// The record operations the inventory works with: the products it lists,
// the movements of one product, and the reads and batch writes of an
// adjustment. Every operation runs on the event loop; a failing one
// throws, and the caller reports it.
//
// dataInventoryRecords() gives the data layer's, which work alike in
// standalone, server and client mode; tests pass their own.
#ifndef SORVANTA_INVENTORY_INVENTORY_RECORDS_H_
#define SORVANTA_INVENTORY_INVENTORY_RECORDS_H_

#include <QCoroTask>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/catalog_records.h"
#include "data/record_writes.h"
#include "store/value.h"

namespace sorvanta {

struct InventoryRecords {
  // The n newest products, newest first.
  std::function<QCoro::Task<std::vector<Item>>(int64_t n)> latestItems;
  // Every product whose name, SKU or barcode contains the text (case
  // folded), in key order.
  std::function<QCoro::Task<std::vector<Item>>(std::string text)> searchItems;
  // Every movement of the product, newest first, no limit.
  std::function<QCoro::Task<std::vector<Inventory>>(std::string itemId)> movementsOf;
  // The stored map under `key` in `box`, or none.
  std::function<QCoro::Task<std::optional<vorn::Map>>(std::string box, std::string key)> read;
  // Stores the batch all or nothing (OfflineDB::write); throws
  // WriteConflict, with nothing stored, when a condition fails.
  std::function<QCoro::Task<void>(std::vector<RecordWrite> writes)> write;
};

// The data layer's operations.
InventoryRecords dataInventoryRecords();

}  // namespace sorvanta

#endif  // SORVANTA_INVENTORY_INVENTORY_RECORDS_H_
