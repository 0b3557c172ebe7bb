#include "shifts/close_shift_form.h"

#include <QPointer>

#include <string>

#include "app/core/ui_text.h"
#include "data/shift_summary.h"
#include "shifts/shift_amounts.h"
#include "shifts/shift_controller.h"
#include "shifts/shift_texts.h"

namespace sorvanta {

CloseShiftForm::CloseShiftForm(ShiftController* shifts, QObject* parent)
    : FormState(parent), shifts_(shifts) {
  connect(shifts_, &ShiftController::figuresChanged, this, [this] {
    if (isOpen() && forSessionShift()) emit changed();
  });
}

void CloseShiftForm::openForSessionShift() {
  pending_.reset();
  openForm();
  // The close reads the boxes afresh; the figures shown follow a reload
  // started now, so they are the boxes' too and not the page's last load.
  shifts_->reload();
}

void CloseShiftForm::openFor(CashRegister shift, ShiftSummary figures) {
  pending_ = Target{std::move(shift), std::move(figures)};
  openForm();
}

void CloseShiftForm::prepare() {
  shift_.reset();
  figures_ = {};
  if (pending_) {
    shift_ = std::move(pending_->shift);
    figures_ = std::move(pending_->figures);
    pending_.reset();
  }
  counted_.clear();
  note_.clear();
  countedError_.clear();
  noteError_.clear();
  busy_ = false;
  emit changed();
}

void CloseShiftForm::release() {
  shift_.reset();
  figures_ = {};
  counted_.clear();
  note_.clear();
  countedError_.clear();
  noteError_.clear();
  busy_ = false;
  emit changed();
}

const ShiftSummary& CloseShiftForm::figures() const {
  return forSessionShift() ? shifts_->figures() : figures_;
}

double CloseShiftForm::difference() const {
  return amountOrZero(counted_.toStdString()) - expectedCash();
}

bool CloseShiftForm::balanced() const { return isBalanced(difference()); }

QString CloseShiftForm::differenceText() const {
  return uiText(QStringLiteral("shift.difference")) + QStringLiteral(": ") +
         signedMoneyText(shifts_->session(), difference());
}

void CloseShiftForm::setCounted(const QString& text) {
  const QString kept = QString::fromStdString(keepAmountCharacters(text.toStdString()));
  if (kept == counted_) return;
  counted_ = kept;
  // A field's message goes once it changes; the note's too, as the
  // difference it asked about changed.
  countedError_.clear();
  noteError_.clear();
  emit changed();
}

void CloseShiftForm::setNote(const QString& text) {
  if (text == note_) return;
  note_ = text;
  noteError_.clear();
  emit changed();
}

bool CloseShiftForm::validate() {
  const bool countedBlank = counted_.trimmed().isEmpty();
  countedError_ = countedBlank ? uiText(QStringLiteral("shift.actual_cash_hint")) : QString();
  const bool unexplained = !countedBlank && !balanced() && note_.trimmed().isEmpty();
  noteError_ = unexplained ? uiText(QStringLiteral("shift.validation.note_required")) : QString();
  emit changed();
  if (unexplained) emit noteRequired();
  return countedError_.isEmpty() && noteError_.isEmpty();
}

QCoro::Task<std::optional<bool>> CloseShiftForm::submit() {
  if (!isOpen() || busy_ || !validate()) co_return std::nullopt;
  const Opening opening = this->opening();
  QPointer<CloseShiftForm> self(this);
  const QString trimmed = note_.trimmed();
  std::optional<std::string> note;
  if (!trimmed.isEmpty()) note = trimmed.toStdString();
  const double counted = amountOrZero(counted_.toStdString());
  busy_ = true;
  emit changed();
  QCoro::Task<std::optional<CashRegister>> close =
      shift_ ? shifts_->closeShift(std::move(note), *shift_, counted)
             : shifts_->closeCurrentShift(std::move(note), counted);
  const std::optional<CashRegister> closed = co_await std::move(close);
  const bool result = closed.has_value();
  if (!self) co_return result;
  busy_ = false;
  emit changed();
  if (opening.stillOpen()) {
    closeForm();
    emit finished(result);
  }
  co_return result;
}

void CloseShiftForm::requestSubmit() { submit(); }

}  // namespace sorvanta
