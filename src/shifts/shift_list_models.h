// The lists the shift screens show, as QML list models (RecordListModel).
// Money stays a number for the page to format; dates come as texts in the
// interface language, read when a view asks for them.
#ifndef SORVANTA_SHIFTS_SHIFT_LIST_MODELS_H_
#define SORVANTA_SHIFTS_SHIFT_LIST_MODELS_H_

#include "data/sales_records.h"
#include "ui/record_list_model.h"

namespace sorvanta {

// Roles: id, isOpen, posName, userName, openedAtText, closedByText
// (closedByUserName of a closed shift, else "-"), closedAtText ("-" without
// a closing time).
using ShiftHistoryModel = RecordListModel<CashRegister>;
ShiftHistoryModel* makeShiftHistoryModel(QObject* parent);

// Roles: id, isCashIn, amount, comment ("" for none), userName,
// createdAtText.
using CashMovementListModel = RecordListModel<CashMovement>;
CashMovementListModel* makeCashMovementListModel(QObject* parent);

// Roles: type, name, amount.
using PaymentTotalsModel = RecordListModel<PaymentSummary>;
PaymentTotalsModel* makePaymentTotalsModel(QObject* parent);

}  // namespace sorvanta

#endif  // SORVANTA_SHIFTS_SHIFT_LIST_MODELS_H_
