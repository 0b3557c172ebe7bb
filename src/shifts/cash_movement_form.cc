#include "shifts/cash_movement_form.h"

#include <QPointer>

#include <optional>
#include <string>

#include "app/core/ui_text.h"
#include "shifts/shift_amounts.h"
#include "shifts/shift_controller.h"

namespace sorvanta {

CashMovementForm::CashMovementForm(ShiftController* shifts, QObject* parent)
    : FormState(parent), shifts_(shifts) {}

void CashMovementForm::openFor(CashMovementType type) {
  pendingType_ = type;
  openForm();
}

void CashMovementForm::openForCashIn(bool cashIn) {
  openFor(cashIn ? CashMovementType::cashIn : CashMovementType::cashOut);
}

void CashMovementForm::prepare() {
  type_ = pendingType_;
  amount_.clear();
  comment_.clear();
  amountError_.clear();
  commentError_.clear();
  busy_ = false;
  emit changed();
}

void CashMovementForm::release() {
  amount_.clear();
  comment_.clear();
  amountError_.clear();
  commentError_.clear();
  busy_ = false;
  emit changed();
}

void CashMovementForm::setAmount(const QString& text) {
  const QString kept = QString::fromStdString(keepAmountCharacters(text.toStdString()));
  if (kept == amount_) return;
  amount_ = kept;
  amountError_.clear();  // a field's message goes once it changes
  emit changed();
}

void CashMovementForm::setComment(const QString& text) {
  if (text == comment_) return;
  comment_ = text;
  commentError_.clear();
  emit changed();
}

bool CashMovementForm::validate() {
  switch (checkCashAmount(amount_.toStdString())) {
    case CashAmountCheck::ok:
      amountError_.clear();
      break;
    case CashAmountCheck::required:
      amountError_ = uiText(QStringLiteral("common.required_field"));
      break;
    case CashAmountCheck::invalid:
      amountError_ = QString::fromUtf8(kInvalidAmountText);
      break;
  }
  commentError_ = comment_.trimmed().isEmpty()
                      ? uiText(QStringLiteral("validation.comment_required"))
                      : QString();
  emit changed();
  return amountError_.isEmpty() && commentError_.isEmpty();
}

QCoro::Task<bool> CashMovementForm::submit() {
  if (!isOpen() || busy_ || !validate()) co_return false;
  const Opening opening = this->opening();
  QPointer<CashMovementForm> self(this);
  const QString trimmed = comment_.trimmed();
  std::optional<std::string> comment;
  if (!trimmed.isEmpty()) comment = trimmed.toStdString();
  busy_ = true;
  emit changed();
  co_await shifts_->addCashMovement(std::move(comment), type_,
                                    readAmountText(amount_.toStdString()).value_or(0.0));
  if (!self) co_return true;
  busy_ = false;
  emit changed();
  if (opening.stillOpen()) closeForm();
  co_return true;
}

void CashMovementForm::requestSubmit() { submit(); }

}  // namespace sorvanta
