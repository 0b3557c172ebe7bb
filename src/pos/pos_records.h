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
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/catalog_records.h"
#include "data/clock.h"
#include "data/record_writes.h"
#include "data/sales_records.h"
#include "pos/product_source.h"

namespace sorvanta {

struct PosRecords {
  // The n newest products, newest first.
  std::function<QCoro::Task<std::vector<Item>>(int64_t n)> latestItems;
  // Every product whose name, SKU or barcode contains the text (case
  // folded), active or not, in key order.
  std::function<QCoro::Task<std::vector<Item>>(std::string text)> searchItems;
  // The active products of the category (none: any) whose name, SKU or
  // barcode contains the text (case folded, not empty), favourites first,
  // then by name, handed out as the grid scrolls: on the local store
  // through the products' in-memory search index, so that only the rows
  // shown are decoded; in client mode from the LAN server's search.
  std::function<QCoro::Task<std::unique_ptr<ProductSource>>(std::string text,
                                                            std::optional<std::string> categoryId)>
      counterSearch;
  // Every category, in key order.
  std::function<QCoro::Task<std::vector<Category>>()> allCategories;
  // The 100 newest customers, newest first (the customer picker).
  std::function<QCoro::Task<std::vector<Customer>>()> latestCustomers;
  // Every customer whose name, e-mail or phone contains the text as given
  // (case folded), in key order, without limit.
  std::function<QCoro::Task<std::vector<Customer>>(std::string text)> searchCustomers;
  // The stored map under `key` in `box`, or none.
  std::function<QCoro::Task<std::optional<vorn::Map>>(std::string box, std::string key)> read;
  // Stores the batch all or nothing (OfflineDB::write); throws
  // WriteConflict, with nothing stored, when a condition fails.
  std::function<QCoro::Task<void>(std::vector<RecordWrite> writes)> write;
  // Whether a sale created from `first` to `last` carries `saleNumber`.
  std::function<QCoro::Task<bool>(std::string saleNumber, Instant first, Instant last)>
      saleNumberTaken;
};

// The data layer's operations.
PosRecords dataPosRecords();

// `records` with every empty operation taken from dataPosRecords(), for a
// test that replaces one step of the data layer's records; an empty
// counterSearch sorts what a given searchItems finds.
PosRecords withDataDefaults(PosRecords records);

}  // namespace sorvanta

#endif  // SORVANTA_POS_POS_RECORDS_H_
