// The devices a scan found, as the printer form's device picker lists them:
// name, address and kind of each, in the order the discovery layer
// published them. A published list replaces the rows with the fewest row
// changes, so the picker keeps its place while a scan runs.
#ifndef SORVANTA_PRINTING_DEVICE_LIST_MODEL_H_
#define SORVANTA_PRINTING_DEVICE_LIST_MODEL_H_

#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>
#include <vector>

#include "app/core/row_list_model.h"
#include "printing/discovery/printer.h"

namespace sorvanta {

class DeviceListModel : public sorvanta::RowListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Owned by PrintersController")

 public:
  // The roles, in table order.
  enum Role {
    // The row's key: the device's dedupe key (made distinct should a list
    // repeat one).
    DeviceKeyRole = Qt::UserRole + 1,
    NameRole,            // "" when the device has none
    AddressRole,         // "" when none
    ConnectionTypeRole,  // "BLE", "USB", "NETWORK"
    TypeLabelRole,       // "BLE", "USB", "Network"
    IsUsbRole,
  };

  explicit DeviceListModel(QObject* parent = nullptr);

  const std::vector<discovery::Printer>& devices() const { return devices_; }
  std::optional<discovery::Printer> at(int row) const;
  void setDevices(std::vector<discovery::Printer> devices);

  // The rows of `devices`, one per device in order, keys made distinct.
  static QList<Row> rowsOf(const std::vector<discovery::Printer>& devices);

 private:
  std::vector<discovery::Printer> devices_;
};

}  // namespace sorvanta

#endif  // SORVANTA_PRINTING_DEVICE_LIST_MODEL_H_
