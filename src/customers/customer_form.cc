#include "customers/customer_form.h"

#include "customers/customers_controller.h"

namespace sorvanta {
CustomerForm::CustomerForm(CustomersController* controller, QObject* parent)
    : FormState(parent),
      controller_(controller),
      name_(new FormField(FormField::Recheck::kAfterSubmit, this)),
      phone_(new FormField(FormField::Recheck::kAfterSubmit, this)),
      email_(new FormField(FormField::Recheck::kOnSubmit, this)),
      address_(new FormField(FormField::Recheck::kOnSubmit, this)),
      city_(new FormField(FormField::Recheck::kOnSubmit, this)),
      notes_(new FormField(FormField::Recheck::kOnSubmit, this)) {
  name_->setValidator(validateName);
  phone_->setValidator(validatePhone);
}

void CustomerForm::openFor(std::optional<Customer> customer) {
  pending_ = std::move(customer);
  openForm();
}

QString CustomerForm::validateName(const QString& name) {
  return name.trimmed().isEmpty() ? QStringLiteral("customer.validation.name_required")
                                  : QString();
}

QString CustomerForm::validatePhone(const QString& phone) {
  return phone.trimmed().isEmpty() ? QStringLiteral("customer.validation.phone_required")
                                   : QString();
}

void CustomerForm::resetFields() {
  const Customer* c = customer_ ? &*customer_ : nullptr;
  name_->reset(c ? QString::fromStdString(c->name) : QString());
  phone_->reset(c ? textOf(c->phone) : QString());
  email_->reset(c ? textOf(c->email) : QString());
  address_->reset(c ? textOf(c->address) : QString());
  city_->reset(c ? textOf(c->city) : QString());
  notes_->reset(c ? textOf(c->notes) : QString());
}

void CustomerForm::prepare() {
  customer_ = std::move(pending_);
  pending_.reset();
  resetFields();
  saving_ = false;
  emit changed();
}

void CustomerForm::release() {
  customer_.reset();
  resetFields();
  saving_ = false;
  emit changed();
}

CustomerValues CustomerForm::values() const {
  CustomerValues v;
  v.name = name_->trimmed().toStdString();
  v.phone = trimmedOrNone(phone_->text());
  v.email = trimmedOrNone(email_->text());
  v.address = trimmedOrNone(address_->text());
  v.city = trimmedOrNone(city_->text());
  v.notes = trimmedOrNone(notes_->text());
  return v;
}

QCoro::Task<bool> CustomerForm::submit() {
  if (!isOpen() || saving_) co_return false;
  // Both messages show at once.
  const bool nameOk = name_->validate();
  const bool phoneOk = phone_->validate();
  if (!nameOk || !phoneOk) co_return false;
  const Opening opening = this->opening();
  saving_ = true;
  emit changed();
  const CustomerValues values = this->values();
  const std::optional<Customer> editing = customer_;
  const CustomersController::SaveOutcome outcome =
      co_await controller_->saveCustomer(values, editing);
  const bool saved = outcome == CustomersController::SaveOutcome::stored;
  if (!opening.stillOpen()) co_return saved;
  saving_ = false;
  emit changed();
  if (outcome == CustomersController::SaveOutcome::phoneTaken) {
    phone_->refuse(QStringLiteral("customer.validation.phone_duplicate"));
    co_return false;
  }
  closeForm();
  co_return saved;
}

void CustomerForm::requestSubmit() { submit(); }

}  // namespace sorvanta
