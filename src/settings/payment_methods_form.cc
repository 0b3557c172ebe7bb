#include "settings/payment_methods_form.h"

#include "app/core/ui_text.h"
#include "settings/payment_methods_controller.h"

namespace sorvanta {

PaymentMethodForm::PaymentMethodForm(PaymentMethodsController* controller, QObject* parent)
    : FormState(parent), controller_(controller) {}

void PaymentMethodForm::openFor(std::optional<PaymentMethod> method) {
  pending_ = std::move(method);
  openForm();
}

QString PaymentMethodForm::validateName(const QString& name) {
  return name.trimmed().isEmpty() ? QStringLiteral("payment_method.validation.name_required")
                                  : QString();
}

void PaymentMethodForm::prepare() {
  method_ = std::move(pending_);
  pending_.reset();
  name_ = method_ ? QString::fromStdString(method_->name) : QString();
  type_ = method_ ? method_->type : PaymentType::other;
  isActive_ = method_ ? method_->isActive : true;
  nameError_.clear();
  saving_ = false;
  validated_ = false;
  emit changed();
}

void PaymentMethodForm::release() {
  method_.reset();
  name_.clear();
  nameError_.clear();
  saving_ = false;
  validated_ = false;
  emit changed();
}

QVariantList PaymentMethodForm::typeChoices() const {
  return {static_cast<int>(PaymentType::other), static_cast<int>(PaymentType::card)};
}

void PaymentMethodForm::setName(const QString& name) {
  if (name == name_) return;
  name_ = name;
  if (validated_) {
    validate();
    return;
  }
  emit changed();
}

void PaymentMethodForm::setType(int type) {
  if (type != static_cast<int>(PaymentType::other) && type != static_cast<int>(PaymentType::card)) {
    return;
  }
  if (type == typeValue()) return;
  type_ = static_cast<PaymentType>(type);
  emit changed();
}

void PaymentMethodForm::setActive(bool active) {
  if (active == isActive_) return;
  isActive_ = active;
  emit changed();
}

bool PaymentMethodForm::validate() {
  validated_ = true;
  const QString key = validateName(name_);
  nameError_ = key.isEmpty() ? QString() : uiText(key);
  emit changed();
  return key.isEmpty();
}

QCoro::Task<bool> PaymentMethodForm::submit() {
  if (!isOpen() || saving_ || !validate()) co_return false;
  const Opening opening = this->opening();
  saving_ = true;
  emit changed();
  const bool saved =
      co_await controller_->savePaymentMethod(method_, isActive_, name_.trimmed(), type_);
  if (!opening.stillOpen()) co_return saved;
  saving_ = false;
  emit changed();
  closeForm();
  co_return saved;
}

void PaymentMethodForm::requestSubmit() { submit(); }

}  // namespace sorvanta
