// POSDeviceListModel: terminals as rows, for the settings tab's list and the
// open-shift dialog's choices, in the order given. Roles: id (the row's
// key), name, isActive.
#ifndef SORVANTA_UI_POS_DEVICE_LIST_MODEL_H_
#define SORVANTA_UI_POS_DEVICE_LIST_MODEL_H_

#include <QtQmlIntegration/qqmlintegration.h>

#include <vector>

#include "app/core/row_list_model.h"
#include "data/store_records.h"

namespace sorvanta {

class POSDeviceListModel : public sorvanta::RowListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by its controller or form")

 public:
  explicit POSDeviceListModel(QObject* parent = nullptr);

  const std::vector<POSDevice>& devices() const { return devices_; }
  // The terminal at `row`, or nullptr outside the list.
  const POSDevice* at(int row) const;

  // The rows become `devices` (ids unique).
  void setDevices(std::vector<POSDevice> devices);

 private:
  std::vector<POSDevice> devices_;
};

}  // namespace sorvanta

#endif  // SORVANTA_UI_POS_DEVICE_LIST_MODEL_H_
