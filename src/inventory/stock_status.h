// A product's stock status on the inventory page, by its stored stock in
// base units (the same thresholds for every unit): out of stock at 0, low
// from 1 to 4 and below 0 (sold beyond its stock), in stock from 5.
#ifndef SORVANTA_INVENTORY_STOCK_STATUS_H_
#define SORVANTA_INVENTORY_STOCK_STATUS_H_

#include <QColor>
#include <QString>

#include <cstdint>
#include <vector>

#include "data/catalog_records.h"

namespace sorvanta {

enum class StockStatus { outOfStock, low, inStock };

StockStatus stockStatusOf(int64_t stock);

// "inventory.out_of_stock", "inventory.low_stock", "inventory.in_stock".
QString stockStatusLabelKey(StockStatus status);
// Red, orange, green: the stock badge's colours.
QColor stockStatusColor(StockStatus status);

// The summary cards' counts. A negative stock is in none of them.
struct StockCounts {
  int low = 0;         // stock 1 to 4
  int outOfStock = 0;  // stock 0
  int inStock = 0;     // stock 5 or more
};
StockCounts stockCounts(const std::vector<Item>& items);

}  // namespace sorvanta

#endif  // SORVANTA_INVENTORY_STOCK_STATUS_H_
