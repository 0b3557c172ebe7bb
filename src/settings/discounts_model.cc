#include "settings/discounts_model.h"

#include "settings/discounts_labels.h"

namespace sorvanta {

DiscountListModel::DiscountListModel(QObject* parent) : QAbstractListModel(parent) {}

int DiscountListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : count();
}

QVariant DiscountListModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
    return QVariant();
  }
  const Discount& d = presets_[static_cast<size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
    case NameRole: return QString::fromStdString(d.name);
    case IdRole: return QString::fromStdString(d.id);
    case ValueRole: return d.value;
    case TypeRole: return static_cast<int>(d.type);
    case IsPercentageRole: return d.type == DiscountType::percentage;
    case CardValueTextRole: return QString::fromStdString(discountCardValueText(d, currency_));
    case TileValueTextRole: return QString::fromStdString(discountTileValueText(d, currency_));
    default: return QVariant();
  }
}

QHash<int, QByteArray> DiscountListModel::roleNames() const {
  return {
      {IdRole, "presetId"},
      {NameRole, "name"},
      {ValueRole, "value"},
      {TypeRole, "type"},
      {IsPercentageRole, "isPercentage"},
      {CardValueTextRole, "cardValueText"},
      {TileValueTextRole, "tileValueText"},
  };
}

std::optional<Discount> DiscountListModel::at(int row) const {
  if (row < 0 || row >= count()) return std::nullopt;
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
  const bool countChanges = presets.size() != presets_.size();
  beginResetModel();
  presets_ = std::move(presets);
  endResetModel();
  if (countChanges) emit countChanged();
}

void DiscountListModel::setCurrency(CurrencyFormat currency) {
  if (currency.code == currency_.code && currency.symbol == currency_.symbol) return;
  currency_ = std::move(currency);
  if (presets_.empty()) return;
  emit dataChanged(index(0), index(count() - 1), {CardValueTextRole, TileValueTextRole});
}

}  // namespace sorvanta
