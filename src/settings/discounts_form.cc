#include "settings/discounts_form.h"

#include "app/core/ui_text.h"
#include "data/real_text.h"
#include "settings/discounts_controller.h"
#include "ui/amount_text.h"
#include "ui/money.h"

namespace sorvanta {

DiscountForm::DiscountForm(DiscountsController* controller, QObject* parent)
    : FormState(parent),
      controller_(controller),
      name_(new FormField(FormField::Recheck::kAfterSubmit, this)),
      value_(new FormField(FormField::Recheck::kAfterSubmit, this)) {
  name_->setValidator(validateName);
  value_->setValidator([this](const QString& text) { return validateValue(text, type_); });
  value_->setFilter([](const QString& text) {
    return QString::fromStdString(keepAmountCharacters(text.toStdString()));
  });
}

void DiscountForm::openFor(std::optional<Discount> preset) {
  pending_ = std::move(preset);
  openForm();
}

QString DiscountForm::validateName(const QString& name) {
  return name.trimmed().isEmpty() ? QStringLiteral("discount.validation.name_required")
                                  : QString();
}

QString DiscountForm::validateValue(const QString& valueText, DiscountType type) {
  const std::optional<double> value = readAmountText(valueText.toStdString());
  if (!value || *value <= 0) return QStringLiteral("discount.validation.value_required");
  if (type == DiscountType::percentage && *value > 100) {
    return QStringLiteral("discount.validation.percentage_max");
  }
  return QString();
}

void DiscountForm::prepare() {
  preset_ = std::move(pending_);
  pending_.reset();
  name_->reset(preset_ ? QString::fromStdString(preset_->name) : QString());
  value_->reset(preset_ ? QString::fromStdString(formatReal(preset_->value)) : QString());
  type_ = preset_ ? preset_->type : DiscountType::percentage;
  saving_ = false;
  emit changed();
}

void DiscountForm::release() {
  preset_.reset();
  name_->reset();
  value_->reset();
  saving_ = false;
  emit changed();
}

QString DiscountForm::currencyAffix() const {
  const CurrencyFormat currency = controller_->currency();
  if (currency.symbol.empty()) return QString();
  return QString::fromStdString(currency.symbol) + QLatin1Char(' ');
}

QString DiscountForm::valuePrefix() const {
  if (isPercentage()) return QString();
  return isSymbolAfterAmountFor(controller_->currency().code) ? QString() : currencyAffix();
}

QString DiscountForm::valueSuffix() const {
  if (isPercentage()) return QStringLiteral("%");
  return isSymbolAfterAmountFor(controller_->currency().code) ? currencyAffix() : QString();
}

QVariantList DiscountForm::typeChoices() const {
  return {static_cast<int>(DiscountType::fixed), static_cast<int>(DiscountType::percentage)};
}

void DiscountForm::setType(int type) {
  if (type != static_cast<int>(DiscountType::fixed) &&
      type != static_cast<int>(DiscountType::percentage)) {
    return;
  }
  if (type == typeValue()) return;
  type_ = static_cast<DiscountType>(type);
  value_->recheck();
  emit changed();
}

bool DiscountForm::validate() {
  const bool nameOk = name_->validate();
  const bool valueOk = value_->validate();
  return nameOk && valueOk;
}

QCoro::Task<bool> DiscountForm::submit() {
  if (!isOpen() || saving_ || !validate()) co_return false;
  const Opening opening = this->opening();
  saving_ = true;
  emit changed();
  const bool saved = co_await controller_->saveDiscount(
      preset_, name_->trimmed(), type_, amountOrZero(value_->text().toStdString()));
  if (!opening.stillOpen()) co_return saved;
  saving_ = false;
  emit changed();
  closeForm();
  co_return saved;
}

void DiscountForm::requestSubmit() { submit(); }

}  // namespace sorvanta
