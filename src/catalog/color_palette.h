// Colours as records store them (colorInt: 32-bit ARGB in a non-negative
// integer) and the swatch row of the category and product editors.
#ifndef SORVANTA_CATALOG_COLOR_PALETTE_H_
#define SORVANTA_CATALOG_COLOR_PALETTE_H_

#include <QColor>
#include <QtQmlIntegration/qqmlintegration.h>

#include <cstdint>
#include <optional>

#include "app/core/row_list_model.h"

namespace sorvanta {

// Alpha, red, green and blue, each as a fraction of its full value times
// 255 and cut to an integer, combined as alpha << 24 | red << 16 |
// green << 8 | blue. An 8-bit colour gives back exactly its stored value;
// the result is never negative.
int64_t colorToInt(const QColor& color);

// The colour of a stored value (its low 32 bits).
QColor colorFromInt(int64_t value);

// The 15 swatches of the category palette, in order. Roles: value (the
// colorInt, the key), color, chosen (its value equals the chosen colour).
// A chosen colour off the palette leaves every swatch unchosen.
class PaletteModel : public sorvanta::RowListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by an editor form")

 public:
  explicit PaletteModel(QObject* parent = nullptr);

  void setChosen(std::optional<int64_t> value);

 private:
  void rebuild();

  std::optional<int64_t> chosen_;
};

}  // namespace sorvanta

#endif  // SORVANTA_CATALOG_COLOR_PALETTE_H_
