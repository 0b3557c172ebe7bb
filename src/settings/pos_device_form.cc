#include "settings/pos_device_form.h"

#include <QPointer>

#include "settings/pos_devices_controller.h"

namespace sorvanta {

POSDeviceForm::POSDeviceForm(POSDevicesController* controller, QObject* parent)
    : FormState(parent),
      controller_(controller),
      name_(new FormField(FormField::Recheck::kOnSubmit, this)) {
  name_->setValidator(requiredText("pos_device.validation.name_required"));
}

void POSDeviceForm::openFor(std::optional<POSDevice> device) {
  pending_ = std::move(device);
  openForm();
}

void POSDeviceForm::prepare() {
  device_ = std::move(pending_);
  pending_.reset();
  name_->reset(device_ ? QString::fromStdString(device_->name) : QString());
  isActive_ = device_ ? device_->isActive : true;
  saving_ = false;
  emit changed();
}

void POSDeviceForm::release() {
  device_.reset();
  name_->reset();
  saving_ = false;
  emit changed();
}

void POSDeviceForm::setActive(bool active) {
  if (active == isActive_) return;
  isActive_ = active;
  emit changed();
}

QCoro::Task<bool> POSDeviceForm::submit() {
  if (!isOpen() || saving_ || !validate()) co_return false;
  const Opening opening = this->opening();
  QPointer<POSDeviceForm> self(this);
  saving_ = true;
  emit changed();
  const bool saved = co_await controller_->savePOSDevice(device_, isActive_, name_->trimmed());
  if (!self) co_return saved;
  saving_ = false;
  emit changed();
  if (opening.stillOpen()) closeForm();
  co_return saved;
}

void POSDeviceForm::requestSubmit() { submit(); }

}  // namespace sorvanta
