#include "settings/discounts_form.h"

#include "app/core/ui_text.h"
#include "data/real_text.h"
#include "settings/discounts_controller.h"
#include "ui/amount_text.h"
#include "ui/money.h"

namespace sorvanta {

DiscountForm::DiscountForm(DiscountsController* controller, QObject* parent)
    : FormState(parent), controller_(controller) {}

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
  name_ = preset_ ? QString::fromStdString(preset_->name) : QString();
  type_ = preset_ ? preset_->type : DiscountType::percentage;
  valueText_ = preset_ ? QString::fromStdString(formatReal(preset_->value)) : QString();
  nameError_.clear();
  valueError_.clear();
  saving_ = false;
  validated_ = false;
  emit changed();
}

void DiscountForm::release() {
  preset_.reset();
  name_.clear();
  valueText_.clear();
  nameError_.clear();
  valueError_.clear();
  saving_ = false;
  validated_ = false;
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

void DiscountForm::changedOrRevalidate() {
  if (validated_) {
    validate();
  } else {
    emit changed();
  }
}

void DiscountForm::setName(const QString& name) {
  if (name == name_) return;
  name_ = name;
  changedOrRevalidate();
}

void DiscountForm::setType(int type) {
  if (type != static_cast<int>(DiscountType::fixed) &&
      type != static_cast<int>(DiscountType::percentage)) {
    return;
  }
  if (type == typeValue()) return;
  type_ = static_cast<DiscountType>(type);
  changedOrRevalidate();
}

void DiscountForm::setValueText(const QString& text) {
  const QString kept = QString::fromStdString(keepAmountCharacters(text.toStdString()));
  if (kept == valueText_) return;
  valueText_ = kept;
  changedOrRevalidate();
}

bool DiscountForm::validate() {
  validated_ = true;
  const QString nameKey = validateName(name_);
  const QString valueKey = validateValue(valueText_, type_);
  nameError_ = nameKey.isEmpty() ? QString() : uiText(nameKey);
  valueError_ = valueKey.isEmpty() ? QString() : uiText(valueKey);
  emit changed();
  return nameKey.isEmpty() && valueKey.isEmpty();
}

QCoro::Task<bool> DiscountForm::submit() {
  if (!isOpen() || saving_ || !validate()) co_return false;
  const Opening opening = this->opening();
  saving_ = true;
  emit changed();
  const bool saved = co_await controller_->saveDiscount(
      preset_, name_.trimmed(), type_, amountOrZero(valueText_.toStdString()));
  if (!opening.stillOpen()) co_return saved;
  saving_ = false;
  emit changed();
  closeForm();
  co_return saved;
}

void DiscountForm::requestSubmit() { submit(); }

}  // namespace sorvanta
