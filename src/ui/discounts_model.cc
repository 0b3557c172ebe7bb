#include "ui/discounts_model.h"

#include "ui/discounts_labels.h"

namespace sorvanta {

DiscountListModel::DiscountListModel(QObject* parent)
    : RowListModel({"presetId", "name", "value", "type", "isPercentage", "cardValueText",
                    "tileValueText"},
                   parent) {}

std::optional<Discount> DiscountListModel::at(int row) const {
  if (row < 0 || row >= static_cast<int>(presets_.size())) return std::nullopt;
  return presets_[static_cast<size_t>(row)];
}

int DiscountListModel::indexOfId(const QString& id) const {
  const std::string key = id.toStdString();
  for (size_t i = 0; i < presets_.size(); ++i) {
    if (presets_[i].id == key) return static_cast<int>(i);
  }
  return -1;
}

void DiscountListModel::setPresets(std::vector<Discount> presets) {
  presets_ = std::move(presets);
  rebuild();
}

void DiscountListModel::setCurrency(CurrencyFormat currency) {
  if (currency.code == currency_.code && currency.symbol == currency_.symbol) return;
  currency_ = std::move(currency);
  rebuild();
}

void DiscountListModel::rebuild() {
  QList<Row> rows;
  rows.reserve(qsizetype(presets_.size()));
  for (const Discount& d : presets_) {
    rows.append(Row{QString::fromStdString(d.id), QString::fromStdString(d.name), d.value,
                    static_cast<int>(d.type), d.type == DiscountType::percentage,
                    QString::fromStdString(discountCardValueText(d, currency_)),
                    QString::fromStdString(discountTileValueText(d, currency_))});
  }
  replaceRows(std::move(rows));
}

}  // namespace sorvanta
