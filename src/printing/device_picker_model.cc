#include "printing/device_picker_model.h"

namespace sorvanta {

using discovery::ConnectionType;

bool pickerOffers(PrinterProtocol protocol, const discovery::Printer& device) {
  switch (protocol) {
    case PrinterProtocol::usb: return device.connectionType() == ConnectionType::USB;
    case PrinterProtocol::bluetooth: return device.connectionType() != ConnectionType::USB;
    case PrinterProtocol::ethernet: return false;
  }
  return false;
}

DevicePickerModel::DevicePickerModel(DeviceListModel* source, QObject* parent)
    : RowListModel({"deviceKey", "name", "address", "connectionType", "typeLabel", "isUsb"},
                   parent),
      source_(source) {
  if (source) {
    // Any change of the scan's list rebuilds the rows; replaceRows keeps
    // those that stay.
    const auto follow = [this] { rebuild(); };
    connect(source, &QAbstractItemModel::rowsInserted, this, follow);
    connect(source, &QAbstractItemModel::rowsRemoved, this, follow);
    connect(source, &QAbstractItemModel::rowsMoved, this, follow);
    connect(source, &QAbstractItemModel::dataChanged, this, follow);
    connect(source, &QAbstractItemModel::modelReset, this, follow);
    connect(source, &QAbstractItemModel::layoutChanged, this, follow);
  }
  rebuild();
}

void DevicePickerModel::setProtocol(PrinterProtocol protocol) {
  if (protocol == protocol_) return;
  protocol_ = protocol;
  rebuild();
}

std::optional<discovery::Printer> DevicePickerModel::at(int row) const {
  if (!source_ || row < 0 || row >= static_cast<int>(sourceRows_.size())) return std::nullopt;
  return source_->at(sourceRows_[static_cast<size_t>(row)]);
}

void DevicePickerModel::rebuild() {
  std::vector<int> picked;
  QList<Row> rows;
  if (source_) {
    // From the source's devices, not its rows: while the source moves its
    // rows into place, its signals arrive with the devices already new.
    const std::vector<discovery::Printer>& devices = source_->devices();
    const QList<Row> all = DeviceListModel::rowsOf(devices);
    for (int i = 0; i < static_cast<int>(devices.size()); ++i) {
      if (!pickerOffers(protocol_, devices[static_cast<size_t>(i)])) continue;
      picked.push_back(i);
      rows.append(all[i]);
    }
  }
  sourceRows_ = std::move(picked);
  replaceRows(std::move(rows));
}

}  // namespace sorvanta
