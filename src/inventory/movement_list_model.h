// MovementListModel: the movement history's rows, one per shown movement
// in order, with the roles id, type (InventoryType as int), typeLabel,
// reasonLabel, userName, dateText ("dd MMM yyyy, HH:mm" of the local time,
// month names in the interface language), notes ("" when none) and
// quantityText: the type's sign ("+" in, "-" out, "=" adjustment) and the
// quantity in the product's unit as the inventory page writes stock
// ("+0.5 kg", "-0.75 kg"), or as a whole number for a product sold as whole
// items ("-3", "=12").
// The texts are written again in the new language, rows kept in place, as
// soon as the interface language changes.
#ifndef SORVANTA_INVENTORY_MOVEMENT_LIST_MODEL_H_
#define SORVANTA_INVENTORY_MOVEMENT_LIST_MODEL_H_

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>
#include <vector>

#include "app/core/row_list_model.h"
#include "data/catalog_records.h"
#include "data/enums.h"

namespace sorvanta {

class MovementListModel : public sorvanta::RowListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by the movement history")

 public:
  explicit MovementListModel(QObject* parent = nullptr);

  // `unit`: the product's unit when it is sold by fraction, else none.
  void setMovements(const std::vector<Inventory>& movements, std::optional<UnitDisplay> unit);

 private:
  // Rewrites the rows' texts in the current interface language.
  void retranslate();

  std::vector<Inventory> movements_;
  std::optional<UnitDisplay> unit_;
};

// The quantity as the history shows it: "+0.5 kg" in kg, "-3" without a
// unit, "=12".
QString signedQuantityText(const Inventory& movement, std::optional<UnitDisplay> unit);

// The movement's time as the history shows it, in `language` ("pt", "en").
QString movementDateText(Instant at, const QString& language);

}  // namespace sorvanta

#endif  // SORVANTA_INVENTORY_MOVEMENT_LIST_MODEL_H_
