#include "printing/printer_form.h"

#include <QPointer>

#include "printing/discovery/printer.h"
#include "printing/printers_controller.h"

namespace sorvanta {

PrinterForm::PrinterForm(PrintersController* controller, QObject* parent)
    : FormState(parent),
      controller_(controller),
      devices_(new DevicePickerModel(controller ? controller->devices() : nullptr, this)),
      name_(new FormField(FormField::Recheck::kOnSubmit, this)),
      address_(new FormField(FormField::Recheck::kOnSubmit, this)),
      port_(new FormField(FormField::Recheck::kOnSubmit, this)) {
  name_->setValidator(requiredText("printer.validation.name_required"));
  port_->setFilter(digitsOnly);
  devices_->setProtocol(protocol_);
}

void PrinterForm::openFor(std::optional<Printer> printer) {
  pending_ = std::move(printer);
  openForm();
}

std::optional<int64_t> PrinterForm::portFor(PrinterProtocol protocol, const QString& portText) {
  if (protocol != PrinterProtocol::ethernet) return std::nullopt;
  bool ok = false;
  const qlonglong typed = portText.trimmed().toLongLong(&ok);
  return ok ? typed : discovery::Printer::kDefaultNetworkPort;
}

void PrinterForm::prepare() {
  printer_ = std::move(pending_);
  pending_.reset();
  name_->reset(printer_ ? QString::fromStdString(printer_->name) : QString());
  address_->reset(printer_ ? QString::fromStdString(printer_->address.value_or(std::string()))
                           : QString());
  port_->reset(printer_ && printer_->port
                   ? QString::number(*printer_->port)
                   : QString::number(discovery::Printer::kDefaultNetworkPort));
  protocol_ = printer_ ? printer_->protocol : PrinterProtocol::bluetooth;
  paperSize_ = printer_ ? printer_->paperSize : PaperSize::mm80;
  devices_->setProtocol(protocol_);
  saving_ = false;
  emit changed();
}

void PrinterForm::release() {
  printer_.reset();
  name_->reset();
  address_->reset();
  saving_ = false;
  emit changed();
}

QString PrinterForm::protocolName() const { return QString::fromUtf8(enumName(protocol_)); }

QString PrinterForm::paperSizeName() const { return QString::fromUtf8(enumName(paperSize_)); }

bool PrinterForm::canTestPrint() const {
  return printer_ && printer_->address && !printer_->address->empty();
}

void PrinterForm::setProtocolName(const QString& protocol) {
  if (const auto p = enumByName<PrinterProtocol>(protocol.toStdString())) setProtocol(*p);
}

void PrinterForm::setProtocol(PrinterProtocol protocol) {
  if (protocol == protocol_) return;
  protocol_ = protocol;
  devices_->setProtocol(protocol);
  emit changed();
}

void PrinterForm::setPaperSizeName(const QString& paperSize) {
  const auto p = enumByName<PaperSize>(paperSize.toStdString());
  if (!p || *p == paperSize_) return;
  paperSize_ = *p;
  emit changed();
}

void PrinterForm::chooseDevice(int row) {
  const std::optional<discovery::Printer> device = devices_->at(row);
  if (!device) return;
  if (device->name()) name_->setText(*device->name());
  address_->setText(device->address().value_or(QString()));
  setProtocol(device->connectionType() == discovery::ConnectionType::USB
                  ? PrinterProtocol::usb
                  : PrinterProtocol::bluetooth);
}

QCoro::Task<bool> PrinterForm::submit() {
  if (!isOpen() || saving_ || !controller_ || !validate()) co_return false;
  const Opening opening = this->opening();
  QPointer<PrinterForm> self(this);
  saving_ = true;
  emit changed();
  const QString address = address_->trimmed();
  std::optional<QString> storedAddress;
  if (!address.isEmpty()) storedAddress = address;
  const std::optional<int64_t> port = portFor(protocol_, port_->text());
  const bool saved = co_await controller_->savePrinter(printer_, name_->trimmed(), protocol_,
                                                       paperSize_, storedAddress, port);
  if (!self) co_return saved;
  saving_ = false;
  emit changed();
  if (opening.stillOpen()) closeForm();
  co_return saved;
}

void PrinterForm::requestSubmit() { submit(); }

void PrinterForm::requestTestPrint() {
  if (canTestPrint() && controller_) controller_->testPrint(*printer_);
}

}  // namespace sorvanta
