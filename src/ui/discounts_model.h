// DiscountListModel: discount presets as rows, for the settings tab's cards
// and the cart discount dialog's tiles. It holds the presets in the order
// given and the currency that fixed amounts are written in. The first role
// (presetId) is the row's key.
#ifndef SORVANTA_UI_DISCOUNTS_MODEL_H_
#define SORVANTA_UI_DISCOUNTS_MODEL_H_

#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>
#include <vector>

#include "app/core/row_list_model.h"
#include "data/store_records.h"
#include "ui/amount_text.h"

namespace sorvanta {

class DiscountListModel : public sorvanta::RowListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by its controller or form")

 public:
  // The roles, in table order.
  enum Role {
    IdRole = Qt::UserRole + 1,  // "presetId"
    NameRole,
    ValueRole,  // the stored real number
    TypeRole,   // DiscountType as int
    IsPercentageRole,
    CardValueTextRole,  // discountCardValueText
    TileValueTextRole,  // discountTileValueText
  };
  Q_ENUM(Role)

  explicit DiscountListModel(QObject* parent = nullptr);

  const std::vector<Discount>& presets() const { return presets_; }
  // The preset at `row`, or none when out of range.
  std::optional<Discount> at(int row) const;
  // The row of the preset with that id, or -1.
  Q_INVOKABLE int indexOfId(const QString& id) const;

  // The rows become `presets` (ids unique).
  void setPresets(std::vector<Discount> presets);
  // The value texts of every row follow the new currency.
  void setCurrency(CurrencyFormat currency);
  const CurrencyFormat& currency() const { return currency_; }

 private:
  void rebuild();

  std::vector<Discount> presets_;
  CurrencyFormat currency_;
};

}  // namespace sorvanta

#endif  // SORVANTA_UI_DISCOUNTS_MODEL_H_
