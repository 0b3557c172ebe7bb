#include "catalog/color_palette.h"

#include "ui/category_palette.h"

namespace sorvanta {
namespace {

// A 16-bit channel as a fraction of 65535, times 255, cut: integer
// arithmetic, so 8-bit channels (stored as n * 257) come back as n.
int64_t channel(quint16 value) { return (int64_t(value) * 255) / 65535; }

}  // namespace

int64_t colorToInt(const QColor& color) {
  const QRgba64 c = color.rgba64();
  return (channel(c.alpha()) << 24) | (channel(c.red()) << 16) | (channel(c.green()) << 8) |
         channel(c.blue());
}

QColor colorFromInt(int64_t value) {
  return QColor::fromRgba(static_cast<QRgb>(static_cast<uint32_t>(value & 0xFFFFFFFF)));
}

PaletteModel::PaletteModel(QObject* parent)
    : RowListModel({"value", "color", "chosen"}, parent) {
  rebuild();
}

void PaletteModel::setChosen(std::optional<int64_t> value) {
  if (value == chosen_) return;
  chosen_ = value;
  rebuild();
}

void PaletteModel::rebuild() {
  QList<Row> rows;
  for (int64_t value : kCategoryPalette) {
    const QColor color = colorFromInt(value);
    rows.append(Row{QVariant::fromValue<qint64>(value), color,
                    chosen_ && colorToInt(colorFromInt(*chosen_)) == colorToInt(color)});
  }
  replaceRows(std::move(rows));
}

}  // namespace sorvanta
