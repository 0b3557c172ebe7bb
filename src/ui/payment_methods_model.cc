#include "ui/payment_methods_model.h"

namespace sorvanta {
namespace {

RowListModel::Row rowOf(const PaymentMethod& m) {
  const bool isCash = m.type == PaymentType::cash;
  const QString badge = isCash        ? QStringLiteral("common.default")
                        : m.isActive ? QStringLiteral("common.active")
                                     : QStringLiteral("common.inactive");
  return {QString::fromStdString(m.id),
          QString::fromStdString(m.name),
          static_cast<int>(m.type),
          QString(QLatin1String(enumName(m.type))),
          paymentTypeLabelKey(m.type),
          m.isActive,
          isCash,
          badge};
}

}  // namespace

QString paymentTypeLabelKey(PaymentType type) {
  return QStringLiteral("payment.") + QLatin1String(enumName(type));
}

PaymentMethodListModel::PaymentMethodListModel(QObject* parent)
    : RowListModel({"methodId", "name", "type", "typeName", "typeLabelKey", "isActive", "isCash",
                    "badgeKey"},
                   parent) {}

std::optional<PaymentMethod> PaymentMethodListModel::at(int row) const {
  if (row < 0 || row >= static_cast<int>(methods_.size())) return std::nullopt;
  return methods_[static_cast<size_t>(row)];
}

void PaymentMethodListModel::setMethods(std::vector<PaymentMethod> methods) {
  QList<Row> rows;
  rows.reserve(qsizetype(methods.size()));
  for (const PaymentMethod& m : methods) rows.append(rowOf(m));
  methods_ = std::move(methods);
  replaceRows(std::move(rows));
}

void PaymentMethodListModel::replaceAt(int row, PaymentMethod method) {
  if (row < 0 || row >= static_cast<int>(methods_.size())) return;
  std::vector<PaymentMethod> methods = methods_;
  methods[static_cast<size_t>(row)] = std::move(method);
  setMethods(std::move(methods));
}

void PaymentMethodListModel::moveRow(int from, int to) {
  const int n = static_cast<int>(methods_.size());
  if (from < 0 || from >= n || to < 0 || to >= n || from == to) return;
  std::vector<PaymentMethod> methods = methods_;
  PaymentMethod moved = std::move(methods[static_cast<size_t>(from)]);
  methods.erase(methods.begin() + from);
  methods.insert(methods.begin() + to, std::move(moved));
  setMethods(std::move(methods));
}

}  // namespace sorvanta
