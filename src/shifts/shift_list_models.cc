#include "shifts/shift_list_models.h"

#include <QString>

#include "shifts/shift_texts.h"

namespace sorvanta {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

ShiftHistoryModel* makeShiftHistoryModel(QObject* parent) {
  const QString dash = QStringLiteral("-");
  return new ShiftHistoryModel(
      {
          {"id", [](const CashRegister& s) { return QVariant(q(s.id)); }},
          {"isOpen", [](const CashRegister& s) { return QVariant(s.status == ShiftStatus::open); }},
          {"posName", [](const CashRegister& s) { return QVariant(q(s.posName)); }},
          {"userName", [](const CashRegister& s) { return QVariant(q(s.userName)); }},
          {"openedAtText", [](const CashRegister& s) { return QVariant(dateTimeText(s.openedAt)); }},
          {"closedByText",
           [dash](const CashRegister& s) {
             return QVariant(s.status == ShiftStatus::closed ? q(s.closedByUserName) : dash);
           }},
          {"closedAtText",
           [dash](const CashRegister& s) {
             return QVariant(s.closedAt ? dateTimeText(*s.closedAt) : dash);
           }},
      },
      parent);
}

CashMovementListModel* makeCashMovementListModel(QObject* parent) {
  return new CashMovementListModel(
      {
          {"id", [](const CashMovement& m) { return QVariant(q(m.id)); }},
          {"isCashIn",
           [](const CashMovement& m) { return QVariant(m.type == CashMovementType::cashIn); }},
          {"amount", [](const CashMovement& m) { return QVariant(m.amount); }},
          {"comment", [](const CashMovement& m) { return QVariant(q(m.comment.value_or(""))); }},
          {"userName", [](const CashMovement& m) { return QVariant(q(m.userName)); }},
          {"createdAtText",
           [](const CashMovement& m) { return QVariant(dateTimeText(m.createdAt)); }},
      },
      parent);
}

PaymentTotalsModel* makePaymentTotalsModel(QObject* parent) {
  return new PaymentTotalsModel(
      {
          {"type", [](const PaymentSummary& p) { return QVariant(q(p.type)); }},
          {"name", [](const PaymentSummary& p) { return QVariant(q(p.name)); }},
          {"amount", [](const PaymentSummary& p) { return QVariant(p.amount); }},
      },
      parent);
}

}  // namespace sorvanta
