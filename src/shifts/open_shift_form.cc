#include "shifts/open_shift_form.h"

#include <QPointer>

#include "app/core/session_controller.h"
#include "app/core/ui_text.h"
#include "shifts/shift_amounts.h"
#include "shifts/shift_controller.h"

namespace sorvanta {

OpenShiftForm::OpenShiftForm(ShiftController* shifts, QObject* parent)
    : FormState(parent),
      shifts_(shifts),
      terminals_(shifts->services().terminals),
      choices_(new POSDeviceListModel(this)) {
  followChoices();
  refreshChoices();
}

// The terminals' list may come after this form (its controller is
// registered later): each opening tries again until it follows them.
void OpenShiftForm::followChoices() {
  if (following_ || !terminals_.follow) return;
  following_ = terminals_.follow(this, [this] { refreshChoices(); });
}

void OpenShiftForm::refreshChoices() {
  choices_->setDevices(terminals_.active ? terminals_.active() : std::vector<POSDevice>{});
  if (isOpen()) chooseTheOnlyTerminal();
  emit changed();
}

void OpenShiftForm::chooseTheOnlyTerminal() {
  if (!chosenId_ && choices_->count() == 1) chosenId_ = choices_->at(0)->id;
}

int OpenShiftForm::chosenRow() const {
  if (!chosenId_) return -1;
  for (int row = 0; row < choices_->count(); ++row)
    if (choices_->at(row)->id == *chosenId_) return row;
  return -1;
}

void OpenShiftForm::prepare() {
  followChoices();
  refreshChoices();
  chosenId_.reset();
  const SessionController* session = shifts_->session();
  if (session && session->currentDevice()) {
    chosenId_ = session->currentDevice()->id;
    if (chosenRow() < 0) chosenId_.reset();
  }
  chooseTheOnlyTerminal();
  amount_ = QStringLiteral("0");
  terminalError_.clear();
  busy_ = false;
  emit changed();
}

void OpenShiftForm::release() {
  chosenId_.reset();
  amount_.clear();
  terminalError_.clear();
  busy_ = false;
  emit changed();
}

void OpenShiftForm::setAmount(const QString& text) {
  QString kept = QString::fromStdString(keepAmountCharacters(text.toStdString()));
  // The "0" the field starts with gives way to the first digit typed after
  // it: "0150" is kept as "150", "00" as "0"; "0.5" stays.
  while (kept.size() > 1 && kept[0] == u'0' && kept[1].isDigit()) kept.remove(0, 1);
  if (kept == amount_) return;
  amount_ = kept;
  emit changed();
}

void OpenShiftForm::choose(int row) {
  const POSDevice* device = choices_->at(row);
  chosenId_ = device ? std::optional<std::string>(device->id) : std::nullopt;
  // A chosen terminal answers the message that asked for one.
  if (chosenId_) terminalError_.clear();
  emit changed();
}

bool OpenShiftForm::validate() {
  terminalError_ = chosenRow() < 0 ? uiText(QStringLiteral("shift.validation.device_required"))
                                   : QString();
  emit changed();
  return terminalError_.isEmpty();
}

QCoro::Task<void> OpenShiftForm::submit() {
  if (!isOpen() || busy_ || !validate()) co_return;
  const Opening opening = this->opening();
  QPointer<OpenShiftForm> self(this);
  if (SessionController* session = shifts_->session()) {
    session->setCurrentDevice(*choices_->at(chosenRow()));
  }
  busy_ = true;
  emit changed();
  co_await shifts_->openShift(amountOrZero(amount_.toStdString()));
  if (!self) co_return;
  busy_ = false;
  emit changed();
  if (opening.stillOpen()) closeForm();
}

void OpenShiftForm::requestSubmit() { submit(); }

}  // namespace sorvanta
