#include "shifts/shift_list_models.h"

#include <QString>

#include "shifts/shift_texts.h"

namespace sorvanta {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

ShiftHistoryModel::ShiftHistoryModel(QObject* parent)
    : RowListModel({"id", "isOpen", "posName", "userName", "openedAtText", "closedByText",
                    "closedAtText", "durationText"},
                   parent) {}

const CashRegister* ShiftHistoryModel::at(int row) const {
  if (row < 0 || row >= static_cast<int>(shifts_.size())) return nullptr;
  return &shifts_[static_cast<size_t>(row)];
}

void ShiftHistoryModel::setShifts(std::vector<CashRegister> shifts, Instant asOf) {
  const QString dash = QStringLiteral("-");
  QList<Row> rows;
  rows.reserve(qsizetype(shifts.size()));
  for (const CashRegister& s : shifts) {
    const bool closed = s.status == ShiftStatus::closed;
    rows.append(Row{q(s.id), s.status == ShiftStatus::open, q(s.posName), q(s.userName),
                    dateTimeText(s.openedAt), closed ? q(s.closedByUserName) : dash,
                    s.closedAt ? dateTimeText(*s.closedAt) : dash, shiftDurationText(s, asOf)});
  }
  shifts_ = std::move(shifts);
  replaceRows(std::move(rows));
}

CashMovementListModel::CashMovementListModel(QObject* parent)
    : RowListModel({"id", "isCashIn", "amount", "comment", "userName", "createdAtText"}, parent) {}

void CashMovementListModel::setMovements(std::vector<CashMovement> movements) {
  QList<Row> rows;
  rows.reserve(qsizetype(movements.size()));
  for (const CashMovement& m : movements) {
    rows.append(Row{q(m.id), m.type == CashMovementType::cashIn, m.amount,
                    q(m.comment.value_or("")), q(m.userName), dateTimeText(m.createdAt)});
  }
  movements_ = std::move(movements);
  replaceRows(std::move(rows));
}

PaymentTotalsModel::PaymentTotalsModel(QObject* parent)
    : RowListModel({"rowKey", "type", "name", "amount"}, parent) {}

void PaymentTotalsModel::setPayments(std::vector<PaymentSummary> payments) {
  QHash<QString, int> seen;
  QList<Row> rows;
  rows.reserve(qsizetype(payments.size()));
  for (const PaymentSummary& p : payments) {
    rows.append(Row{distinctRowKey(q(p.type), seen), q(p.type), q(p.name), p.amount});
  }
  payments_ = std::move(payments);
  replaceRows(std::move(rows));
}

}  // namespace sorvanta
