#include "printing/device_list_model.h"

namespace sorvanta {

using discovery::ConnectionType;

int DeviceListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : count();
}

QVariant DeviceListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= count()) return {};
  const discovery::Printer& d = devices_[static_cast<size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
    case NameRole: return d.name().value_or(QString());
    case AddressRole: return d.address().value_or(QString());
    case ConnectionTypeRole: return discovery::connectionTypeName(d.connectionType());
    case TypeLabelRole:
      return d.connectionType() == ConnectionType::NETWORK
                 ? QStringLiteral("Network")
                 : discovery::connectionTypeName(d.connectionType());
    case IsUsbRole: return d.connectionType() == ConnectionType::USB;
    default: return {};
  }
}

QHash<int, QByteArray> DeviceListModel::roleNames() const {
  return {{NameRole, "name"},
          {AddressRole, "address"},
          {ConnectionTypeRole, "connectionType"},
          {TypeLabelRole, "typeLabel"},
          {IsUsbRole, "isUsb"}};
}

std::optional<discovery::Printer> DeviceListModel::at(int row) const {
  if (row < 0 || row >= count()) return std::nullopt;
  return devices_[static_cast<size_t>(row)];
}

void DeviceListModel::setDevices(std::vector<discovery::Printer> devices) {
  const bool countChanges = devices.size() != devices_.size();
  beginResetModel();
  devices_ = std::move(devices);
  endResetModel();
  if (countChanges) emit countChanged();
}

}  // namespace sorvanta
