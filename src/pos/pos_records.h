// The record operations the point of sale works with: the catalogue it
// shows and the writes of a checkout. Every operation runs on the event
// loop; a failing one throws, and the caller reports it.
//
// posRecords() gives the data layer's, which work alike in standalone,
// server and client mode; tests pass their own (to fail one step, say).
#ifndef SORVANTA_POS_POS_RECORDS_H_
#define SORVANTA_POS_POS_RECORDS_H_

#include <QCoroTask>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/catalog_records.h"
#include "data/clock.h"
#include "data/sales_records.h"

namespace sorvanta {

struct PosRecords {
  // The n newest products, newest first.
  std::function<QCoro::Task<std::vector<Item>>(int64_t n)> latestItems;
  // Every product whose name, SKU or barcode contains the text (case
  // folded), active or not, in key order.
  std::function<QCoro::Task<std::vector<Item>>(std::string text)> searchItems;
  // Every category, in key order.
  std::function<QCoro::Task<std::vector<Category>>()> allCategories;
  // The stored product under `id`, or none ("" gives none).
  std::function<QCoro::Task<std::optional<Item>>(std::string id)> getItem;
  // Store the products, or the movements, in order; all or none when
  // atomicBatches() is true, else possibly the first ones only.
  std::function<QCoro::Task<void>(std::vector<Item> items)> saveItems;
  std::function<QCoro::Task<void>(std::vector<Inventory> movements)> saveMovements;
  std::function<bool()> atomicBatches;
  // Completes once the sale is stored (durably, on the local box store).
  std::function<QCoro::Task<void>(Sale sale)> saveSale;
  // Whether a sale created from `first` to `last` carries `saleNumber`.
  std::function<QCoro::Task<bool>(std::string saleNumber, Instant first, Instant last)>
      saleNumberTaken;
};

// The data layer's operations.
PosRecords dataPosRecords();

// `records` with every empty operation taken from dataPosRecords(): for a
// test that replaces one step of the data layer's records.
PosRecords withDataDefaults(PosRecords records);

}  // namespace sorvanta

#endif  // SORVANTA_POS_POS_RECORDS_H_
