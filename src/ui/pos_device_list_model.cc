#include "ui/pos_device_list_model.h"

namespace sorvanta {

POSDeviceListModel::POSDeviceListModel(QObject* parent)
    : RowListModel({"id", "name", "isActive"}, parent) {}

const POSDevice* POSDeviceListModel::at(int row) const {
  if (row < 0 || row >= static_cast<int>(devices_.size())) return nullptr;
  return &devices_[static_cast<size_t>(row)];
}

void POSDeviceListModel::setDevices(std::vector<POSDevice> devices) {
  QList<Row> rows;
  rows.reserve(qsizetype(devices.size()));
  for (const POSDevice& d : devices) {
    rows.append(Row{QString::fromStdString(d.id), QString::fromStdString(d.name), d.isActive});
  }
  devices_ = std::move(devices);
  replaceRows(std::move(rows));
}

}  // namespace sorvanta
