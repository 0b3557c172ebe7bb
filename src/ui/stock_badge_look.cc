#include "ui/stock_badge_look.h"

#include "ui/formatting.h"

namespace sorvanta {

StockBadgeLook stockBadgeLook(bool trackStock, int64_t stock, SoldBy soldBy,
                              std::optional<UnitDisplay> unit) {
  if (!trackStock) return {false, QStringLiteral("--"), QColor(0x9E, 0x9E, 0x9E)};
  QColor color;
  if (stock == 0) {
    color = QColor(0xF4, 0x43, 0x36);
  } else if (stock >= 5) {
    color = QColor(0x4C, 0xAF, 0x50);
  } else {
    color = QColor(0xFF, 0x98, 0x00);
  }
  const QString text = soldBy == SoldBy::fraction && unit
                           ? formatQuantity(*unit, stock)
                           : QString::number(stock);
  return {true, text, color};
}

}  // namespace sorvanta
