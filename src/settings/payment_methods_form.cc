#include "settings/payment_methods_form.h"

#include "settings/payment_methods_controller.h"

namespace sorvanta {

PaymentMethodForm::PaymentMethodForm(PaymentMethodsController* controller, QObject* parent)
    : FormState(parent),
      controller_(controller),
      name_(new FormField(FormField::Recheck::kAfterSubmit, this)) {
  name_->setValidator(validateName);
}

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
  name_->reset(method_ ? QString::fromStdString(method_->name) : QString());
  type_ = method_ ? method_->type : PaymentType::other;
  isActive_ = method_ ? method_->isActive : true;
  saving_ = false;
  emit changed();
}

void PaymentMethodForm::release() {
  method_.reset();
  name_->reset();
  saving_ = false;
  emit changed();
}

QVariantList PaymentMethodForm::typeChoices() const {
  return {static_cast<int>(PaymentType::other), static_cast<int>(PaymentType::card)};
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

QCoro::Task<bool> PaymentMethodForm::submit() {
  if (!isOpen() || saving_ || !validate()) co_return false;
  const Opening opening = this->opening();
  saving_ = true;
  emit changed();
  const bool saved =
      co_await controller_->savePaymentMethod(method_, isActive_, name_->trimmed(), type_);
  if (!opening.stillOpen()) co_return saved;
  saving_ = false;
  emit changed();
  closeForm();
  co_return saved;
}

void PaymentMethodForm::requestSubmit() { submit(); }

}  // namespace sorvanta
