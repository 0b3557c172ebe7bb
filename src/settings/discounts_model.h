// DiscountListModel: discount presets as rows, for the settings tab's cards
// and the cart discount dialog's tiles. It holds the presets in the order
// given and the currency that fixed amounts are written in.
#ifndef SORVANTA_SETTINGS_DISCOUNTS_MODEL_H_
#define SORVANTA_SETTINGS_DISCOUNTS_MODEL_H_

#include <QAbstractListModel>

#include <optional>
#include <vector>

#include "data/store_records.h"
#include "ui/amount_text.h"

namespace sorvanta {

class DiscountListModel : public QAbstractListModel {
  Q_OBJECT
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  enum Role {
    IdRole = Qt::UserRole + 1,
    NameRole,
    ValueRole,          // the stored real number
    TypeRole,           // DiscountType as int
    IsPercentageRole,
    CardValueTextRole,  // discountCardValueText
    TileValueTextRole,  // discountTileValueText
  };
  Q_ENUM(Role)

  explicit DiscountListModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  int count() const { return static_cast<int>(presets_.size()); }
  const std::vector<Discount>& presets() const { return presets_; }
  // The preset at `row`, or none when out of range.
  std::optional<Discount> at(int row) const;
  // The row of the preset with that id, or -1.
  Q_INVOKABLE int indexOfId(const QString& id) const;

  // Replaces every row.
  void setPresets(std::vector<Discount> presets);
  // The value texts of every row follow the new currency.
  void setCurrency(CurrencyFormat currency);
  const CurrencyFormat& currency() const { return currency_; }

 signals:
  void countChanged();

 private:
  std::vector<Discount> presets_;
  CurrencyFormat currency_;
};

}  // namespace sorvanta

#endif  // SORVANTA_SETTINGS_DISCOUNTS_MODEL_H_
