// The devices the printer form's picker offers for the chosen connection
// type, in the order of the scan's list: for usb the print queues (USB
// devices), for bluetooth every device that is not USB, for ethernet none
// (the form shows no picker then). It follows the scan's list and the
// chosen type as they change.
#ifndef SORVANTA_PRINTING_DEVICE_PICKER_MODEL_H_
#define SORVANTA_PRINTING_DEVICE_PICKER_MODEL_H_

#include <QPointer>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>
#include <vector>

#include "app/core/row_list_model.h"
#include "data/store_records.h"
#include "printing/device_list_model.h"

namespace sorvanta {

// Whether the picker lists `device` for a printer of `protocol`.
bool pickerOffers(PrinterProtocol protocol, const discovery::Printer& device);

class DevicePickerModel : public sorvanta::RowListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Owned by PrinterForm")

 public:
  // Roles as those of DeviceListModel: deviceKey (the row's key), name
  // ("" when none), address ("" when none), connectionType, typeLabel,
  // isUsb. `source` must outlive the model or be deleted before it.
  explicit DevicePickerModel(DeviceListModel* source, QObject* parent = nullptr);

  PrinterProtocol protocol() const { return protocol_; }
  void setProtocol(PrinterProtocol protocol);

  // The device shown at `row`, or none when out of range.
  std::optional<discovery::Printer> at(int row) const;

 private:
  void rebuild();

  QPointer<DeviceListModel> source_;
  PrinterProtocol protocol_ = PrinterProtocol::bluetooth;
  std::vector<int> sourceRows_;
};

}  // namespace sorvanta

#endif  // SORVANTA_PRINTING_DEVICE_PICKER_MODEL_H_
