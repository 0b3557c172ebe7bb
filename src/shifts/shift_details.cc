#include "shifts/shift_details.h"

#include <QPointer>

#include <exception>
#include <vector>

#include "app/core/app_settings_controller.h"
#include "app/core/log_name.h"
#include "app/core/session_controller.h"
#include "app/core/ui_text.h"
#include "data/sales_money.h"
#include "shifts/close_shift_form.h"
#include "shifts/shift_controller.h"
#include "shifts/shift_permissions.h"
#include "shifts/shift_texts.h"
#include "shifts/shifts_log.h"

namespace sorvanta {

ShiftDetails::ShiftDetails(ShiftController* shifts, CashRegister shift,
                           ShiftReportPrinter printer, QObject* parent)
    : QObject(parent),
      shifts_(shifts),
      shift_(std::move(shift)),
      printer_(printer ? std::move(printer) : shifts->services().printReport),
      payments_(new PaymentTotalsModel(this)),
      movements_(new CashMovementListModel(this)) {
  if (!isOpen()) payments_->setPayments(shift_.payments);
  if (SessionController* session = shifts_->session()) {
    connect(session, &SessionController::currentShiftChanged, this, &ShiftDetails::changed);
    connect(session, &SessionController::currentUserChanged, this, &ShiftDetails::changed);
  }
  if (const AppSettingsController* settings = AppSettingsController::instance()) {
    connect(settings, &AppSettingsController::localeChanged, this, &ShiftDetails::changed);
  }
}

QCoro::Task<void> ShiftDetails::load() {
  if (started_) co_return;
  started_ = true;
  QPointer<ShiftDetails> self(this);
  const ShiftRecords records = shifts_->records();
  std::vector<CashMovement> movements;
  std::optional<ShiftSummary> summary;
  try {
    movements = co_await records.movementsOfShift(shift_.id);
    if (!self) co_return;
    if (isOpen()) {
      const std::vector<Sale> money = co_await records.moneyOfShift(shift_.id);
      if (!self) co_return;
      summary = computeShiftSummary(shift_.id, money, movements, shift_.initialCash,
                                    storeDecimals(shifts_->session()));
    }
  } catch (const std::exception& e) {
    if (!self) co_return;
    qCDebug(lcShifts).noquote() << operationName(this, "load") << "-> error:" << e.what();
    movements.clear();
    summary.reset();
  }
  movements_->setMovements(std::move(movements));
  summary_ = std::move(summary);
  if (summary_) payments_->setPayments(summary_->paymentBreakdown);
  isLoading_ = false;
  emit changed();
}

QCoro::Task<void> ShiftDetails::printReport() {
  if (isOpen()) co_return;
  if (!printer_) {
    shifts_->feedback().notify(SnackType::error,
                               uiText(QStringLiteral("receipt.no_default_printer")));
    co_return;
  }
  // Copies: the dialog may close while the report prints.
  const PageFeedback feedback = shifts_->feedback();
  const ShiftReportPrinter printer = printer_;
  try {
    co_await printer(shift_);
  } catch (const std::exception& e) {
    // The printer reports its own failures; what reaches here (no store to
    // lay the report out with) is told as a plain error.
    qCDebug(lcShifts).noquote() << operationName(ShiftDetails::staticMetaObject, "printReport")
                                << "-> error:" << e.what();
    feedback.notify(SnackType::error, uiText(QStringLiteral("common.error_occurred")));
  }
}

void ShiftDetails::requestPrint() { printReport(); }

bool ShiftDetails::openClose(CloseShiftForm* form) {
  if (!form || !mayClose()) return false;
  if (isSessionShift()) {
    form->openForSessionShift();
  } else {
    form->openFor(shift_, *summary_);
  }
  return true;
}

bool ShiftDetails::isSessionShift() const {
  const SessionController* session = shifts_->session();
  return session && session->currentShift() && session->currentShift()->id == shift_.id;
}

bool ShiftDetails::mayClose() const {
  const SessionController* session = shifts_->session();
  if (!isOpen() || !session || !session->currentUser()) return false;
  if (!mayCloseShift(*session->currentUser(), shift_)) return false;
  return isSessionShift() || summary_.has_value();
}

QString ShiftDetails::posName() const { return QString::fromStdString(shift_.posName); }
QString ShiftDetails::openedBy() const { return QString::fromStdString(shift_.userName); }
QString ShiftDetails::openedAtText() const { return dateTimeText(shift_.openedAt); }

QString ShiftDetails::closedBy() const {
  return isOpen() ? QString() : QString::fromStdString(shift_.closedByUserName);
}

QString ShiftDetails::durationText() const { return shiftDurationText(shift_); }

QString ShiftDetails::closedAtText() const {
  return !isOpen() && shift_.closedAt ? dateTimeText(*shift_.closedAt) : QString();
}

double ShiftDetails::cashIn() const {
  if (!isOpen()) return shift_.cashInAmount;
  return summary_ ? summary_->cashIn : 0.0;
}

double ShiftDetails::cashOut() const {
  if (!isOpen()) return shift_.cashOutAmount;
  return summary_ ? summary_->cashOut : 0.0;
}

double ShiftDetails::expectedCash() const {
  if (!isOpen()) return shift_.expectedCash;
  return summary_ ? summary_->expectedCash : 0.0;
}

bool ShiftDetails::differenceBalanced() const { return isBalanced(shift_.difference); }

QString ShiftDetails::differenceText() const {
  return signedMoneyText(shifts_->session(), shift_.difference);
}

QString ShiftDetails::closeNote() const {
  return QString::fromStdString(shift_.closeNote.value_or(""));
}

double ShiftDetails::totalSales() const {
  if (!isOpen()) return shift_.totalSales;
  return summary_ ? summary_->salesTotal : 0.0;
}

int ShiftDetails::salesCount() const {
  if (!isOpen()) return static_cast<int>(shift_.salesCount);
  return summary_ ? static_cast<int>(summary_->salesCount) : 0;
}

double ShiftDetails::totalDiscounts() const {
  if (!isOpen()) return shift_.totalDiscounts;
  return summary_ ? summary_->totalDiscounts : 0.0;
}

bool ShiftDetails::showRefunds() const {
  if (!isOpen()) return shift_.refundsCount.value_or(0) > 0;
  return summary_ && summary_->refundsCount > 0;
}

double ShiftDetails::refundsTotal() const {
  if (!isOpen()) return shift_.refundsTotal.value_or(0.0);
  return summary_ ? summary_->refundsTotal : 0.0;
}

double ShiftDetails::netSales() const {
  if (!isOpen()) {
    return (ExactAmount::of(shift_.totalSales) - ExactAmount::of(shift_.refundsTotal.value_or(0.0)))
        .rounded(storeDecimals(shifts_->session()));
  }
  return summary_ ? summary_->netSales : 0.0;
}

}  // namespace sorvanta
