#include "ui/customer_list_model.h"

namespace sorvanta {
namespace {

QString textOrEmpty(const std::optional<std::string>& text) {
  return text ? QString::fromStdString(*text) : QString();
}

}  // namespace

QString customerInitial(const std::string& name) {
  const QString text = QString::fromStdString(name);
  if (text.isEmpty()) return QStringLiteral("?");
  // A character outside the basic plane takes two UTF-16 units.
  const int length = text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1;
  return text.left(length).toUpper();
}

CustomerListModel::CustomerListModel(QObject* parent)
    : RowListModel({"customerId", "name", "initial", "email", "phone", "city"}, parent) {}

void CustomerListModel::setCustomers(std::vector<Customer> customers) {
  customers_ = std::move(customers);
  QList<Row> rows;
  rows.reserve(qsizetype(customers_.size()));
  QHash<QString, int> seen;
  for (const Customer& c : customers_) {
    rows.append(Row{distinctRowKey(QString::fromStdString(c.id), seen),
                    QString::fromStdString(c.name), customerInitial(c.name), textOrEmpty(c.email),
                    textOrEmpty(c.phone), textOrEmpty(c.city)});
  }
  replaceRows(std::move(rows));
}

std::optional<Customer> CustomerListModel::at(int row) const {
  if (row < 0 || row >= static_cast<int>(customers_.size())) return std::nullopt;
  return customers_[size_t(row)];
}

}  // namespace sorvanta
