// ShiftDetails: the state of the details dialog of one shift from the
// history. A closed shift shows the figures stored at closing; an open one
// shows its ShiftSummary (data/shift_summary.h), computed once from the
// records and movements read when the dialog loads: the figures its close
// would store. The cash movements are read for both.
//
// The dialog may close an open shift when the signed-in user may close it
// (mayCloseShift). The session's own shift closes through the session
// path with the live figures (the same rule over the same boxes); any
// other shift's close dialog shows this summary, so it can be closed only
// once the load has succeeded: a read that fails here would fail the close
// too.
#ifndef SORVANTA_SHIFTS_SHIFT_DETAILS_H_
#define SORVANTA_SHIFTS_SHIFT_DETAILS_H_

#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <optional>

#include "data/sales_records.h"
#include "data/shift_summary.h"
#include "shifts/shift_list_models.h"
#include "shifts/shift_services.h"

namespace sorvanta {

class CloseShiftForm;
class ShiftController;

class ShiftDetails : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made for one shift of the history")
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
  Q_PROPERTY(bool isOpen READ isOpen CONSTANT)
  Q_PROPERTY(QString posName READ posName CONSTANT)
  Q_PROPERTY(QString openedBy READ openedBy CONSTANT)
  // The times in the interface language, told again when it changes.
  Q_PROPERTY(QString openedAtText READ openedAtText NOTIFY changed)
  Q_PROPERTY(QString closedBy READ closedBy CONSTANT)
  Q_PROPERTY(QString closedAtText READ closedAtText NOTIFY changed)
  // Up to now for an open shift, as of the last change of the details.
  Q_PROPERTY(QString durationText READ durationText NOTIFY changed)
  Q_PROPERTY(double initialCash READ initialCash CONSTANT)
  Q_PROPERTY(double cashIn READ cashIn NOTIFY changed)
  Q_PROPERTY(double cashOut READ cashOut NOTIFY changed)
  Q_PROPERTY(double expectedCash READ expectedCash NOTIFY changed)
  Q_PROPERTY(double actualCash READ actualCash CONSTANT)
  Q_PROPERTY(double difference READ difference CONSTANT)
  Q_PROPERTY(bool differenceBalanced READ differenceBalanced CONSTANT)
  Q_PROPERTY(QString differenceText READ differenceText CONSTANT)
  Q_PROPERTY(QString closeNote READ closeNote CONSTANT)
  Q_PROPERTY(double totalSales READ totalSales NOTIFY changed)
  Q_PROPERTY(int salesCount READ salesCount NOTIFY changed)
  Q_PROPERTY(double totalDiscounts READ totalDiscounts NOTIFY changed)
  // The refunds made in the shift and the net sales, shown while there is
  // a refund (stored at the close of a closed shift).
  Q_PROPERTY(bool showRefunds READ showRefunds NOTIFY changed)
  Q_PROPERTY(double refundsTotal READ refundsTotal NOTIFY changed)
  Q_PROPERTY(double netSales READ netSales NOTIFY changed)
  // Stored payments of a closed shift, the summary's breakdown of an open
  // one.
  Q_PROPERTY(sorvanta::PaymentTotalsModel* payments READ paymentsModel CONSTANT)
  Q_PROPERTY(sorvanta::CashMovementListModel* cashMovements READ movementsModel CONSTANT)
  Q_PROPERTY(bool mayClose READ mayClose NOTIFY changed)
  Q_PROPERTY(bool isSessionShift READ isSessionShift NOTIFY changed)

 public:
  // `printer` empty: the controller's (its services' printReport).
  ShiftDetails(ShiftController* shifts, CashRegister shift, ShiftReportPrinter printer = {},
               QObject* parent = nullptr);

  const CashRegister& shift() const { return shift_; }

  // Reads the movements and, for an open shift, the records of its figures;
  // computes its summary. A failure leaves the movements empty and no
  // summary; nothing is reported. Runs once: later calls do nothing.
  QCoro::Task<void> load();

  // Prints the report of a closed shift; an open one prints nothing. A
  // failure that the printer throws is told as "common.error_occurred".
  QCoro::Task<void> printReport();
  Q_INVOKABLE void requestPrint();

  // Opens `form` to close this shift (the session path for the session's
  // shift); false, and the form untouched, when the user may not close it.
  Q_INVOKABLE bool openClose(sorvanta::CloseShiftForm* form);

  bool isLoading() const { return isLoading_; }
  bool isOpen() const { return shift_.status == ShiftStatus::open; }
  QString posName() const;
  QString openedBy() const;
  QString openedAtText() const;
  QString closedBy() const;
  QString closedAtText() const;
  QString durationText() const;
  double initialCash() const { return shift_.initialCash; }
  double cashIn() const;
  double cashOut() const;
  double expectedCash() const;
  double actualCash() const { return shift_.actualCash; }
  double difference() const { return shift_.difference; }
  bool differenceBalanced() const;
  QString differenceText() const;
  QString closeNote() const;
  double totalSales() const;
  int salesCount() const;
  double totalDiscounts() const;
  bool showRefunds() const;
  double refundsTotal() const;
  double netSales() const;
  PaymentTotalsModel* paymentsModel() const { return payments_; }
  CashMovementListModel* movementsModel() const { return movements_; }
  const std::vector<CashMovement>& cashMovements() const { return movements_->movements(); }
  const std::vector<PaymentSummary>& payments() const { return payments_->payments(); }
  const std::optional<ShiftSummary>& summary() const { return summary_; }
  bool isSessionShift() const;
  bool mayClose() const;

 signals:
  void changed();

 private:
  ShiftController* shifts_;
  CashRegister shift_;
  ShiftReportPrinter printer_;
  PaymentTotalsModel* payments_;
  CashMovementListModel* movements_;
  std::optional<ShiftSummary> summary_;
  bool isLoading_ = true;
  bool started_ = false;
};

}  // namespace sorvanta

#endif  // SORVANTA_SHIFTS_SHIFT_DETAILS_H_
