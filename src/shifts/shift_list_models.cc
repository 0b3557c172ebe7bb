#include "shifts/shift_list_models.h"

#include <QString>

#include "app/core/app_settings_controller.h"
#include "shifts/shift_texts.h"

namespace sorvanta {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Calls `retranslate` on `model` whenever the interface language changes.
template <typename Model>
void retranslateShiftRowsOnLocaleChange(Model* model, void (Model::*retranslate)()) {
  if (const AppSettingsController* settings = AppSettingsController::instance()) {
    QObject::connect(settings, &AppSettingsController::localeChanged, model, retranslate);
  }
}

}  // namespace

ShiftHistoryModel::ShiftHistoryModel(QObject* parent)
    : RowListModel({"id", "isOpen", "posName", "userName", "openedAtText", "closedByText",
                    "closedAtText", "durationText"},
                   parent) {
  retranslateShiftRowsOnLocaleChange(this, &ShiftHistoryModel::retranslate);
}

const CashRegister* ShiftHistoryModel::at(int row) const {
  if (row < 0 || row >= static_cast<int>(shifts_.size())) return nullptr;
  return &shifts_[static_cast<size_t>(row)];
}

void ShiftHistoryModel::setShifts(std::vector<CashRegister> shifts, Instant asOf) {
  shifts_ = std::move(shifts);
  asOf_ = asOf;
  retranslate();
}

void ShiftHistoryModel::retranslate() {
  const QString dash = QStringLiteral("-");
  QList<Row> rows;
  rows.reserve(qsizetype(shifts_.size()));
  for (const CashRegister& s : shifts_) {
    const bool closed = s.status == ShiftStatus::closed;
    rows.append(Row{q(s.id), s.status == ShiftStatus::open, q(s.posName), q(s.userName),
                    dateTimeText(s.openedAt), closed ? q(s.closedByUserName) : dash,
                    s.closedAt ? dateTimeText(*s.closedAt) : dash, shiftDurationText(s, asOf_)});
  }
  replaceRows(std::move(rows));
}

CashMovementListModel::CashMovementListModel(QObject* parent)
    : RowListModel({"id", "isCashIn", "amount", "comment", "userName", "createdAtText"}, parent) {
  retranslateShiftRowsOnLocaleChange(this, &CashMovementListModel::retranslate);
}

void CashMovementListModel::setMovements(std::vector<CashMovement> movements) {
  movements_ = std::move(movements);
  retranslate();
}

void CashMovementListModel::retranslate() {
  QList<Row> rows;
  rows.reserve(qsizetype(movements_.size()));
  for (const CashMovement& m : movements_) {
    rows.append(Row{q(m.id), m.type == CashMovementType::cashIn, m.amount,
                    q(m.comment.value_or("")), q(m.userName), dateTimeText(m.createdAt)});
  }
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
