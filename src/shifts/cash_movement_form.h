// CashMovementForm: the state of the cash-in / cash-out dialog. The amount
// must be a number above 0 (empty: "common.required_field"; 0, "0.00", "."
// and other texts: "Please enter a valid amount"); the comment must hold
// more than blanks ("validation.comment_required") and is stored trimmed.
// Messages appear only after a submit has validated the fields, and a
// field's message goes as soon as that field changes.
#ifndef SORVANTA_SHIFTS_CASH_MOVEMENT_FORM_H_
#define SORVANTA_SHIFTS_CASH_MOVEMENT_FORM_H_

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>

#include "app/core/form_field.h"
#include "app/core/form_state.h"
#include "data/enums.h"

namespace sorvanta {

class ShiftController;

class CashMovementForm : public sorvanta::FormState {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made with the shift controller")
  Q_PROPERTY(bool isCashIn READ isCashIn NOTIFY changed)
  // Only the digits and the point stay in the amount's text; a comma
  // becomes the point.
  Q_PROPERTY(sorvanta::FormField* amount READ amount CONSTANT)
  Q_PROPERTY(sorvanta::FormField* comment READ comment CONSTANT)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)

 public:
  explicit CashMovementForm(ShiftController* shifts, QObject* parent = nullptr);

  // Opens the form, empty, for recording `type`.
  void openFor(CashMovementType type);
  // The same for QML: true for cash in.
  Q_INVOKABLE void openForCashIn(bool cashIn);

  CashMovementType type() const { return type_; }
  bool isCashIn() const { return type_ == CashMovementType::cashIn; }
  FormField* amount() const { return amount_; }
  FormField* comment() const { return comment_; }
  bool busy() const { return busy_; }

  // Sets both messages; true when both fields pass.
  bool validate();
  // Validates; records the movement through the controller; closes the
  // form whatever the outcome (the controller reports it). Gives whether
  // the controller was called.
  QCoro::Task<bool> submit();
  Q_INVOKABLE void requestSubmit();

 signals:
  void changed();

 protected:
  void prepare() override;
  void release() override;

 private:
  ShiftController* shifts_;
  CashMovementType type_ = CashMovementType::cashIn;
  CashMovementType pendingType_ = CashMovementType::cashIn;
  FormField* amount_;
  FormField* comment_;
  bool busy_ = false;
};

}  // namespace sorvanta

#endif  // SORVANTA_SHIFTS_CASH_MOVEMENT_FORM_H_
