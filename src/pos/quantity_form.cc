#include "pos/quantity_form.h"

#include "data/real_text.h"

namespace sorvanta {

QuantityForm::QuantityForm(QObject* parent) : FormState(parent) {}

void QuantityForm::openFor(QString title, QString productName, QString unitSuffix,
                           double unitPrice, CurrencyFormat currency) {
  closeForm();  // an open dialog's release must not clear the new values
  title_ = std::move(title);
  productName_ = std::move(productName);
  unitSuffix_ = std::move(unitSuffix);
  unitPrice_ = unitPrice;
  currency_ = std::move(currency);
  openForm();
}

void QuantityForm::prepare() {
  amount_.clear();
  emit changed();
}

void QuantityForm::release() {
  amount_.clear();
  emit changed();
}

double QuantityForm::amount() const { return amountOrZero(amount_.text().toStdString()); }

QString QuantityForm::amountDisplay() const {
  return amount_.text().isEmpty() ? QStringLiteral("0") : amount_.text();
}

QString QuantityForm::previewText() const {
  const double a = amount();
  if (!(a > 0)) return QString();
  // The amount in its shortest form with at least one decimal: 2 -> "2.0".
  return QString::fromStdString(formatReal(a)) + QLatin1Char(' ') + unitSuffix_ +
         QStringLiteral(" × ") + QString::fromStdString(formatMoneyText(unitPrice_, currency_)) +
         QLatin1Char('/') + unitSuffix_ + QStringLiteral(" = ") +
         QString::fromStdString(formatMoneyText(a * unitPrice_, currency_));
}

void QuantityForm::pressKey(const QString& key) {
  if (amount_.press(key)) emit changed();
}

void QuantityForm::backspace() {
  if (amount_.backspace()) emit changed();
}

void QuantityForm::clearAmount() {
  if (amount_.clear()) emit changed();
}

std::optional<double> QuantityForm::confirm() {
  if (!isOpen() || !canConfirm()) return std::nullopt;
  const double a = amount();
  closeForm();
  emit confirmed(a);
  return a;
}

}  // namespace sorvanta
