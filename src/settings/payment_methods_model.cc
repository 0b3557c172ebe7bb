#include "settings/payment_methods_model.h"

namespace sorvanta {

QString paymentTypeLabelKey(PaymentType type) {
  return QStringLiteral("payment.") + QLatin1String(enumName(type));
}

PaymentMethodListModel::PaymentMethodListModel(QObject* parent) : QAbstractListModel(parent) {}

int PaymentMethodListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : count();
}

QVariant PaymentMethodListModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
    return QVariant();
  }
  const PaymentMethod& m = methods_[static_cast<size_t>(index.row())];
  const bool isCash = m.type == PaymentType::cash;
  switch (role) {
    case Qt::DisplayRole:
    case NameRole: return QString::fromStdString(m.name);
    case IdRole: return QString::fromStdString(m.id);
    case TypeRole: return static_cast<int>(m.type);
    case TypeNameRole: return QString(QLatin1String(enumName(m.type)));
    case TypeLabelKeyRole: return paymentTypeLabelKey(m.type);
    case IsActiveRole: return m.isActive;
    case IsCashRole: return isCash;
    case BadgeKeyRole:
      if (isCash) return QStringLiteral("common.default");
      return m.isActive ? QStringLiteral("common.active") : QStringLiteral("common.inactive");
    default: return QVariant();
  }
}

QHash<int, QByteArray> PaymentMethodListModel::roleNames() const {
  return {
      {IdRole, "methodId"},
      {NameRole, "name"},
      {TypeRole, "type"},
      {TypeNameRole, "typeName"},
      {TypeLabelKeyRole, "typeLabelKey"},
      {IsActiveRole, "isActive"},
      {IsCashRole, "isCash"},
      {BadgeKeyRole, "badgeKey"},
  };
}

std::optional<PaymentMethod> PaymentMethodListModel::at(int row) const {
  if (row < 0 || row >= count()) return std::nullopt;
  return methods_[static_cast<size_t>(row)];
}

void PaymentMethodListModel::setMethods(std::vector<PaymentMethod> methods) {
  const bool countChanges = methods.size() != methods_.size();
  beginResetModel();
  methods_ = std::move(methods);
  endResetModel();
  if (countChanges) emit countChanged();
}

void PaymentMethodListModel::replaceAt(int row, PaymentMethod method) {
  if (row < 0 || row >= count()) return;
  methods_[static_cast<size_t>(row)] = std::move(method);
  emit dataChanged(index(row), index(row));
}

void PaymentMethodListModel::moveRow(int from, int to) {
  if (from < 0 || from >= count() || to < 0 || to >= count() || from == to) return;
  // Qt counts the destination in the list before the removal.
  beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
  PaymentMethod moved = std::move(methods_[static_cast<size_t>(from)]);
  methods_.erase(methods_.begin() + from);
  methods_.insert(methods_.begin() + to, std::move(moved));
  endMoveRows();
}

}  // namespace sorvanta
