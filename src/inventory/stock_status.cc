#include "inventory/stock_status.h"

#include "ui/stock_badge_look.h"

namespace sorvanta {

StockStatus stockStatusOf(int64_t stock) {
  if (stock == 0) return StockStatus::outOfStock;
  if (stock >= 5) return StockStatus::inStock;
  return StockStatus::low;
}

QString stockStatusLabelKey(StockStatus status) {
  switch (status) {
    case StockStatus::outOfStock:
      return QStringLiteral("inventory.out_of_stock");
    case StockStatus::low:
      return QStringLiteral("inventory.low_stock");
    case StockStatus::inStock:
      break;
  }
  return QStringLiteral("inventory.in_stock");
}

QColor stockStatusColor(StockStatus status) {
  const int64_t sample = status == StockStatus::outOfStock ? 0 : status == StockStatus::low ? 1 : 5;
  return stockBadgeLook(true, sample, SoldBy::each, std::nullopt).color;
}

StockCounts stockCounts(const std::vector<Item>& items) {
  StockCounts counts;
  for (const Item& item : items) {
    if (item.stock == 0) {
      ++counts.outOfStock;
    } else if (item.stock >= 5) {
      ++counts.inStock;
    } else if (item.stock > 0) {
      ++counts.low;
    }
  }
  return counts;
}

}  // namespace sorvanta
