#include "shifts/cash_movement_form.h"

#include <QPointer>

#include <optional>
#include <string>

#include "shifts/shift_amounts.h"
#include "shifts/shift_controller.h"

namespace sorvanta {

CashMovementForm::CashMovementForm(ShiftController* shifts, QObject* parent)
    : FormState(parent),
      shifts_(shifts),
      amount_(new FormField(FormField::Recheck::kClearOnEdit, this)),
      comment_(new FormField(FormField::Recheck::kClearOnEdit, this)) {
  amount_->setFilter([](const QString& text) {
    return QString::fromStdString(keepAmountCharacters(text.toStdString()));
  });
  amount_->setValidator([](const QString& text) -> QString {
    switch (checkCashAmount(text.toStdString())) {
      case CashAmountCheck::ok:
        return QString();
      case CashAmountCheck::required:
        return QStringLiteral("common.required_field");
      case CashAmountCheck::invalid:
        break;
    }
    return QString::fromUtf8(kInvalidAmountText);  // no key: shown as it is
  });
  comment_->setValidator(requiredText("validation.comment_required"));
}

void CashMovementForm::openFor(CashMovementType type) {
  pendingType_ = type;
  openForm();
}

void CashMovementForm::openForCashIn(bool cashIn) {
  openFor(cashIn ? CashMovementType::cashIn : CashMovementType::cashOut);
}

void CashMovementForm::prepare() {
  type_ = pendingType_;
  amount_->reset();
  comment_->reset();
  busy_ = false;
  emit changed();
}

void CashMovementForm::release() {
  amount_->reset();
  comment_->reset();
  busy_ = false;
  emit changed();
}

bool CashMovementForm::validate() {
  const bool amountOk = amount_->validate();
  const bool commentOk = comment_->validate();
  return amountOk && commentOk;
}

QCoro::Task<bool> CashMovementForm::submit() {
  if (!isOpen() || busy_ || !validate()) co_return false;
  const Opening opening = this->opening();
  QPointer<CashMovementForm> self(this);
  const QString trimmed = comment_->trimmed();
  std::optional<std::string> comment;
  if (!trimmed.isEmpty()) comment = trimmed.toStdString();
  busy_ = true;
  emit changed();
  co_await shifts_->addCashMovement(std::move(comment), type_,
                                    readAmountText(amount_->text().toStdString()).value_or(0.0));
  if (!self) co_return true;
  busy_ = false;
  emit changed();
  if (opening.stillOpen()) closeForm();
  co_return true;
}

void CashMovementForm::requestSubmit() { submit(); }

}  // namespace sorvanta
