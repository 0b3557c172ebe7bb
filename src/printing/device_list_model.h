// The devices a scan found, as the printer form's device picker lists them:
// name, address and kind of each, in the order the discovery layer
// published them. Replaced whole at every published list.
#ifndef SORVANTA_PRINTING_DEVICE_LIST_MODEL_H_
#define SORVANTA_PRINTING_DEVICE_LIST_MODEL_H_

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

#include "printing/discovery/printer.h"

namespace sorvanta {

class DeviceListModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Owned by PrintersController")
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  enum Role {
    NameRole = Qt::UserRole + 1,  // "" when the device has none
    AddressRole,                  // "" when none
    ConnectionTypeRole,           // "BLE", "USB", "NETWORK"
    TypeLabelRole,                // "BLE", "USB", "Network"
    IsUsbRole,
  };

  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  int count() const { return static_cast<int>(devices_.size()); }
  const std::vector<discovery::Printer>& devices() const { return devices_; }
  std::optional<discovery::Printer> at(int row) const;
  void setDevices(std::vector<discovery::Printer> devices);

 signals:
  void countChanged();

 private:
  std::vector<discovery::Printer> devices_;
};

}  // namespace sorvanta

#endif  // SORVANTA_PRINTING_DEVICE_LIST_MODEL_H_
