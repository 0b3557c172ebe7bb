// OpenShiftForm: the state of the open-shift dialog. The terminal list is
// the active terminals of the shift controller's services, following them
// (the terminals of the store's settings); the chosen
// terminal starts as the session's terminal when that terminal is one of
// them (matched by id), else as the only one when there is exactly one,
// else as none, so a deactivated or deleted terminal is never opened on.
// The opening amount starts as "0", keeps no leading zero before a digit,
// and is read leniently: "", "." or anything not a number opens with 0.
#ifndef SORVANTA_SHIFTS_OPEN_SHIFT_FORM_H_
#define SORVANTA_SHIFTS_OPEN_SHIFT_FORM_H_

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <optional>
#include <string>

#include "app/core/form_state.h"
#include "shifts/shift_services.h"
#include "ui/pos_device_list_model.h"

namespace sorvanta {

class SessionController;
class ShiftController;

class OpenShiftForm : public sorvanta::FormState {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made with the shift controller")
  // The active terminals, in the list's order.
  Q_PROPERTY(sorvanta::POSDeviceListModel* terminals READ terminalsModel CONSTANT)
  // The row of the chosen terminal in `terminals`, -1 for none.
  Q_PROPERTY(int chosenRow READ chosenRow WRITE choose NOTIFY changed)
  Q_PROPERTY(bool noActiveTerminals READ noActiveTerminals NOTIFY changed)
  Q_PROPERTY(QString amount READ amount WRITE setAmount NOTIFY changed)
  Q_PROPERTY(QString terminalError READ terminalError NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)

 public:
  explicit OpenShiftForm(ShiftController* shifts, QObject* parent = nullptr);

  // Opens the form afresh (terminals, chosen terminal, amount "0").
  Q_INVOKABLE void open() { openForm(); }

  POSDeviceListModel* terminalsModel() const { return choices_; }
  int chosenRow() const;
  bool noActiveTerminals() const { return choices_->rowCount() == 0; }
  const QString& amount() const { return amount_; }
  const QString& terminalError() const { return terminalError_; }
  bool busy() const { return busy_; }
  const std::optional<std::string>& chosenId() const { return chosenId_; }

  // Keeps the digits and the point only ("," becomes the point), without
  // leading zeros before a digit.
  void setAmount(const QString& text);
  // Row of `terminals`; outside the list chooses none.
  void choose(int row);

  // Requires a chosen terminal ("shift.validation.device_required").
  bool validate();
  // Validates; makes the chosen terminal the session's; opens the shift
  // with the amount; closes the form whatever the outcome (the controller
  // reports it). A failed check keeps the form open and calls nothing.
  QCoro::Task<void> submit();
  Q_INVOKABLE void requestSubmit();

 signals:
  void changed();

 protected:
  void prepare() override;
  void release() override;

 private:
  void refreshChoices();
  // With nothing chosen and exactly one terminal offered, chooses it.
  void chooseTheOnlyTerminal();
  void followChoices();

  ShiftController* shifts_;
  TerminalChoices terminals_;
  QMetaObject::Connection following_;
  POSDeviceListModel* choices_;
  std::optional<std::string> chosenId_;
  QString amount_;
  QString terminalError_;
  bool busy_ = false;
};

}  // namespace sorvanta

#endif  // SORVANTA_SHIFTS_OPEN_SHIFT_FORM_H_
