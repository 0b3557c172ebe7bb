// How a product's stock figure is shown: a coloured chip, or a grey "--"
// for a product that does not track stock.
#ifndef SORVANTA_UI_STOCK_BADGE_LOOK_H_
#define SORVANTA_UI_STOCK_BADGE_LOOK_H_

#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>

#include "data/enums.h"

namespace sorvanta {

struct StockBadgeLook {
  bool chip = false;   // false: plain grey text, no chip
  QString text;
  QColor color;
};

// Red at exactly 0, green from 5 up, orange otherwise (1 to 4 and any
// negative stock), always judged on the stored number. A fraction product
// with a unit shows its quantity in that unit ("2.5 kg").
StockBadgeLook stockBadgeLook(bool trackStock, int64_t stock, SoldBy soldBy,
                              std::optional<UnitDisplay> unit);

}  // namespace sorvanta

#endif  // SORVANTA_UI_STOCK_BADGE_LOOK_H_
