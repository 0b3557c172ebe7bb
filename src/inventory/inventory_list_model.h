// InventoryListModel: the inventory table's rows, one per listed product in
// list order, with the roles id, name, color ("#AARRGGBB" or ""),
// imageUrl ("" without a picture), sku and barcode ("" when none),
// stockText and stockColor (the stock badge), statusKey and statusColor
// (the status badge).
#ifndef SORVANTA_INVENTORY_INVENTORY_LIST_MODEL_H_
#define SORVANTA_INVENTORY_INVENTORY_LIST_MODEL_H_

#include <QtQmlIntegration/qqmlintegration.h>

#include <vector>

#include "app/core/row_list_model.h"
#include "data/catalog_records.h"

namespace sorvanta {

class InventoryListModel : public sorvanta::RowListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by the inventory controller")

 public:
  explicit InventoryListModel(QObject* parent = nullptr);

  void setItems(const std::vector<Item>& items);
};

}  // namespace sorvanta

#endif  // SORVANTA_INVENTORY_INVENTORY_LIST_MODEL_H_
