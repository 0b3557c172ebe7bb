// CloseShiftForm: the state of the close-shift dialog. Opened for the
// session's shift it shows the controller's live figures (following them,
// and reloading them as it opens); opened for another shift (from its
// details) it shows the summary the details show. Both are the ShiftSummary
// that the close stores (data/shift_summary.h). The difference shown is
// the counted amount (read leniently: "." counts as 0) minus that expected
// cash, and is shown while the counted field is not empty. When the counted
// cash differs from the expected (not isBalanced), the note must explain it.
#ifndef SORVANTA_SHIFTS_CLOSE_SHIFT_FORM_H_
#define SORVANTA_SHIFTS_CLOSE_SHIFT_FORM_H_

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <optional>

#include "app/core/form_state.h"
#include "data/sales_records.h"
#include "data/shift_summary.h"

namespace sorvanta {

class ShiftController;

class CloseShiftForm : public sorvanta::FormState {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made with the shift controller")
  Q_PROPERTY(bool forSessionShift READ forSessionShift NOTIFY changed)
  Q_PROPERTY(double totalSales READ totalSales NOTIFY changed)
  // The refunds made in the shift, and the net sales: shown while there is
  // a refund.
  Q_PROPERTY(bool showRefunds READ showRefunds NOTIFY changed)
  Q_PROPERTY(double refundsTotal READ refundsTotal NOTIFY changed)
  Q_PROPERTY(double netSales READ netSales NOTIFY changed)
  Q_PROPERTY(double expectedCash READ expectedCash NOTIFY changed)
  Q_PROPERTY(int salesCount READ salesCount NOTIFY changed)
  Q_PROPERTY(QString counted READ counted WRITE setCounted NOTIFY changed)
  Q_PROPERTY(QString note READ note WRITE setNote NOTIFY changed)
  Q_PROPERTY(QString countedError READ countedError NOTIFY changed)
  Q_PROPERTY(QString noteError READ noteError NOTIFY changed)
  Q_PROPERTY(bool showDifference READ showDifference NOTIFY changed)
  Q_PROPERTY(double difference READ difference NOTIFY changed)
  Q_PROPERTY(bool balanced READ balanced NOTIFY changed)
  // "Difference: +$5.00" in the interface language and the store's currency.
  Q_PROPERTY(QString differenceText READ differenceText NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)

 public:
  explicit CloseShiftForm(ShiftController* shifts, QObject* parent = nullptr);

  // Opens the form to close the session's shift.
  Q_INVOKABLE void openForSessionShift();
  // Opens the form to close `shift`, showing `figures` (its summary).
  void openFor(CashRegister shift, ShiftSummary figures);

  bool forSessionShift() const { return !shift_.has_value(); }
  // The figures shown: the controller's live ones, or the given shift's.
  const ShiftSummary& figures() const;
  double totalSales() const { return figures().salesTotal; }
  bool showRefunds() const { return figures().refundsCount > 0; }
  double refundsTotal() const { return figures().refundsTotal; }
  double netSales() const { return figures().netSales; }
  double expectedCash() const { return figures().expectedCash; }
  int salesCount() const { return static_cast<int>(figures().salesCount); }
  const QString& counted() const { return counted_; }
  const QString& note() const { return note_; }
  const QString& countedError() const { return countedError_; }
  const QString& noteError() const { return noteError_; }
  bool showDifference() const { return !counted_.isEmpty(); }
  double difference() const;
  bool balanced() const;
  QString differenceText() const;
  bool busy() const { return busy_; }

  // Keeps the digits and the point only ("," becomes the point).
  void setCounted(const QString& text);
  void setNote(const QString& text);

  // The counted amount must not be blank ("shift.actual_cash_hint"); when
  // it differs from the expected cash the note must not be blank either
  // ("shift.validation.note_required"). An edit of a field clears the
  // messages it answers.
  bool validate();
  // Validates and closes through the controller with the trimmed note
  // (none when empty). None when the check failed (the form stays open and
  // nothing is called); else whether a closed shift came back, which also
  // closes the form and is told by finished().
  QCoro::Task<std::optional<bool>> submit();
  Q_INVOKABLE void requestSubmit();

 signals:
  void changed();
  void finished(bool closed);
  // A close was refused for want of the note: the dialog takes the
  // keyboard to it.
  void noteRequired();

 protected:
  void prepare() override;
  void release() override;

 private:
  struct Target {
    CashRegister shift;
    ShiftSummary figures;
  };

  ShiftController* shifts_;
  std::optional<Target> pending_;
  std::optional<CashRegister> shift_;
  ShiftSummary figures_;
  QString counted_;
  QString note_;
  QString countedError_;
  QString noteError_;
  bool busy_ = false;
};

}  // namespace sorvanta

#endif  // SORVANTA_SHIFTS_CLOSE_SHIFT_FORM_H_
