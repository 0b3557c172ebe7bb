#include "reports/report_rows.h"

namespace sorvanta {

TopProductsModel::TopProductsModel(QObject* parent)
    : RowListModel({"key", "place", "name", "quantity", "fill"}, parent) {}

void TopProductsModel::setProducts(const std::vector<TopProduct>& products) {
  QList<Row> rows;
  const double first = products.empty() ? 0.0 : static_cast<double>(products.front().quantity);
  int place = 0;
  for (const TopProduct& product : products) {
    ++place;
    const double fill = first > 0.0 ? static_cast<double>(product.quantity) / first : 0.0;
    // Two products may share a name; the place keeps the keys apart.
    rows.append(Row{QString::number(place), place, QString::fromStdString(product.name),
                    QVariant::fromValue<qint64>(product.quantity), fill});
  }
  replaceRows(std::move(rows));
}

PaymentSharesModel::PaymentSharesModel(QObject* parent)
    : RowListModel({"name", "amount", "share", "color"}, parent) {}

void PaymentSharesModel::setTotals(const std::vector<PaymentTotal>& totals, double revenue) {
  QList<Row> rows;
  for (const PaymentTotal& total : totals) {
    const QString name = QString::fromStdString(total.name);
    rows.append(Row{name, total.amount, paymentShare(total.amount, revenue),
                    paymentMethodColor(name)});
  }
  replaceRows(std::move(rows));
}

QString paymentMethodColor(const QString& name) {
  const QString lower = name.toLower();
  if (lower.contains(QLatin1String("cash"))) return QStringLiteral("#4CAF50");
  if (lower.contains(QLatin1String("card"))) return QStringLiteral("#0A5AFF");
  if (lower.contains(QLatin1String("other"))) return QStringLiteral("#E91E63");
  return QStringLiteral("#9E9E9E");
}

}  // namespace sorvanta
