// The lists the shift screens show, as list models on RowListModel; each
// keeps its records for the controller. Money stays a number for the page
// to format; dates are texts in the interface language, written when the
// list is set and again, rows kept in place, as soon as the interface
// language changes.
#ifndef SORVANTA_SHIFTS_SHIFT_LIST_MODELS_H_
#define SORVANTA_SHIFTS_SHIFT_LIST_MODELS_H_

#include <QtQmlIntegration/qqmlintegration.h>

#include <vector>

#include "app/core/row_list_model.h"
#include "data/sales_records.h"

namespace sorvanta {

// The history. Roles: id (the key), isOpen, posName, userName,
// openedAtText, closedByText (closedByUserName of a closed shift, else
// "-"), closedAtText ("-" without a closing time), durationText (an open
// shift's up to the instant the list was set for).
class ShiftHistoryModel : public sorvanta::RowListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by the shift controller")

 public:
  explicit ShiftHistoryModel(QObject* parent = nullptr);

  const std::vector<CashRegister>& shifts() const { return shifts_; }
  // The shift at `row`, or nullptr outside the list.
  const CashRegister* at(int row) const;
  // The rows of `shifts`, open shifts timed up to `asOf`.
  void setShifts(std::vector<CashRegister> shifts, Instant asOf);

 private:
  // Rewrites the rows' texts in the current interface language.
  void retranslate();

  std::vector<CashRegister> shifts_;
  Instant asOf_{};
};

// Cash put in or taken out. Roles: id (the key), isCashIn, amount, comment
// ("" for none), userName, createdAtText.
class CashMovementListModel : public sorvanta::RowListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by the shift screens")

 public:
  explicit CashMovementListModel(QObject* parent = nullptr);

  const std::vector<CashMovement>& movements() const { return movements_; }
  void setMovements(std::vector<CashMovement> movements);

 private:
  // Rewrites the rows' texts in the current interface language.
  void retranslate();

  std::vector<CashMovement> movements_;
};

// Amounts paid per payment type. Roles: rowKey (the type, made distinct
// when a list repeats one), type, name, amount.
class PaymentTotalsModel : public sorvanta::RowListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by the shift details")

 public:
  explicit PaymentTotalsModel(QObject* parent = nullptr);

  const std::vector<PaymentSummary>& payments() const { return payments_; }
  void setPayments(std::vector<PaymentSummary> payments);

 private:
  std::vector<PaymentSummary> payments_;
};

}  // namespace sorvanta

#endif  // SORVANTA_SHIFTS_SHIFT_LIST_MODELS_H_
