#include "printing/device_list_model.h"

namespace sorvanta {

using discovery::ConnectionType;

DeviceListModel::DeviceListModel(QObject* parent)
    : RowListModel({"deviceKey", "name", "address", "connectionType", "typeLabel", "isUsb"},
                   parent) {}

std::optional<discovery::Printer> DeviceListModel::at(int row) const {
  if (row < 0 || row >= static_cast<int>(devices_.size())) return std::nullopt;
  return devices_[static_cast<size_t>(row)];
}

void DeviceListModel::setDevices(std::vector<discovery::Printer> devices) {
  QList<Row> rows = rowsOf(devices);
  devices_ = std::move(devices);
  replaceRows(std::move(rows));
}

QList<RowListModel::Row> DeviceListModel::rowsOf(const std::vector<discovery::Printer>& devices) {
  QHash<QString, int> seen;
  QList<Row> rows;
  rows.reserve(qsizetype(devices.size()));
  for (const discovery::Printer& d : devices) {
    const QString type = discovery::connectionTypeName(d.connectionType());
    rows.append(Row{distinctRowKey(d.dedupeKey(), seen), d.name().value_or(QString()),
                    d.address().value_or(QString()), type,
                    d.connectionType() == ConnectionType::NETWORK ? QStringLiteral("Network") : type,
                    d.connectionType() == ConnectionType::USB});
  }
  return rows;
}

}  // namespace sorvanta
