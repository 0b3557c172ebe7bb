// PrinterForm: the state of the printer dialog, for a new printer or the
// one being edited: the name, address and port fields, connection type,
// paper size, the saving flag, and the picker of the devices a scan found for
// the chosen connection type. The name's message appears once a submit
// has validated it.
//
// Saving sends the trimmed name and address (none when empty) and, for
// ethernet only, the port: the port text as a whole number, 9100 when it
// is empty or no number. The dialog closes after the attempt whatever its
// outcome; the controller has reported it.
#ifndef SORVANTA_PRINTING_PRINTER_FORM_H_
#define SORVANTA_PRINTING_PRINTER_FORM_H_

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <cstdint>
#include <optional>

#include "app/core/form_field.h"
#include "app/core/form_state.h"
#include "data/store_records.h"
#include "printing/device_picker_model.h"

namespace sorvanta {

class PrintersController;

class PrinterForm : public sorvanta::FormState {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by the printers controller")
  Q_PROPERTY(bool editing READ editing NOTIFY changed)
  Q_PROPERTY(sorvanta::FormField* name READ name CONSTANT)
  // "bluetooth", "ethernet", "usb".
  Q_PROPERTY(QString protocol READ protocolName WRITE setProtocolName NOTIFY changed)
  // "mm58", "mm80".
  Q_PROPERTY(QString paperSize READ paperSizeName WRITE setPaperSizeName NOTIFY changed)
  Q_PROPERTY(sorvanta::FormField* address READ address CONSTANT)
  // Only digits stay in its text.
  Q_PROPERTY(sorvanta::FormField* port READ port CONSTANT)
  Q_PROPERTY(bool saving READ saving NOTIFY changed)
  // Editing a printer whose stored address is present and not empty.
  Q_PROPERTY(bool canTestPrint READ canTestPrint NOTIFY changed)
  Q_PROPERTY(sorvanta::DevicePickerModel* devices READ devices CONSTANT)

 public:
  explicit PrinterForm(PrintersController* controller, QObject* parent = nullptr);

  // Opens the form on `printer` (its name, address, port, connection type
  // and paper size), or for a new one: empty texts, port "9100",
  // bluetooth, 80 mm.
  void openFor(std::optional<Printer> printer);

  // The port saved for `protocol`: none but for ethernet, whose port is
  // `portText` as a whole number, or 9100 when it is empty or no number.
  static std::optional<int64_t> portFor(PrinterProtocol protocol, const QString& portText);

  bool editing() const { return printer_.has_value(); }
  FormField* name() const { return name_; }
  FormField* address() const { return address_; }
  FormField* port() const { return port_; }
  PrinterProtocol protocol() const { return protocol_; }
  QString protocolName() const;
  PaperSize paperSize() const { return paperSize_; }
  QString paperSizeName() const;
  bool saving() const { return saving_; }
  bool canTestPrint() const;
  DevicePickerModel* devices() const { return devices_; }

  // A value name; any other text is ignored. The field texts stay.
  void setProtocolName(const QString& protocol);
  void setProtocol(PrinterProtocol protocol);
  void setPaperSizeName(const QString& paperSize);

  // The device at `row` of `devices`: the name field takes its name (kept
  // when it has none), the address field its address ("" when none), the
  // connection type usb for a USB device, bluetooth for any other.
  Q_INVOKABLE void chooseDevice(int row);

  // An empty or all-blank name is refused with
  // "printer.validation.name_required" (the message stays until the next
  // submit); true when the form passes.
  bool validate() { return name_->validate(); }
  // Validates (nothing else happens when that fails), saves through the
  // controller, then closes whatever the outcome. Gives whether it was
  // stored.
  QCoro::Task<bool> submit();
  Q_INVOKABLE void requestSubmit();
  // The test print of the stored printer (not of the unsaved fields).
  Q_INVOKABLE void requestTestPrint();

 signals:
  void changed();

 protected:
  void prepare() override;
  void release() override;

 private:
  PrintersController* controller_;
  DevicePickerModel* devices_;
  FormField* name_;
  FormField* address_;
  FormField* port_;
  std::optional<Printer> printer_;
  std::optional<Printer> pending_;  // given to openFor()
  PrinterProtocol protocol_ = PrinterProtocol::bluetooth;
  PaperSize paperSize_ = PaperSize::mm80;
  bool saving_ = false;
};

}  // namespace sorvanta

#endif  // SORVANTA_PRINTING_PRINTER_FORM_H_
