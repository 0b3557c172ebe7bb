#include "reports/dashboard_rows.h"

namespace sorvanta {

RecentSalesModel::RecentSalesModel(QObject* parent)
    : RowListModel({"id", "saleNumber", "userName", "total", "isRefund", "refundOf"}, parent) {}

void RecentSalesModel::setSales(const std::vector<RecentSale>& sales) {
  QList<Row> rows;
  QHash<QString, int> seen;
  for (const RecentSale& sale : sales) {
    rows.append(Row{distinctRowKey(QString::fromStdString(sale.id), seen),
                    QString::fromStdString(sale.saleNumber), QString::fromStdString(sale.userName),
                    sale.total, sale.refundOf.has_value(),
                    QString::fromStdString(sale.refundOf.value_or(""))});
  }
  replaceRows(std::move(rows));
}

LowStockModel::LowStockModel(QObject* parent)
    : RowListModel({"id", "name", "stock", "badgeColor"}, parent) {}

void LowStockModel::setItems(const std::vector<Item>& items) {
  QList<Row> rows;
  QHash<QString, int> seen;
  for (const Item& item : items) {
    rows.append(Row{distinctRowKey(QString::fromStdString(item.id), seen),
                    QString::fromStdString(item.name), QVariant::fromValue<qint64>(item.stock),
                    item.stock == 0 ? QStringLiteral("#F44336") : QStringLiteral("#FF9800")});
  }
  replaceRows(std::move(rows));
}

}  // namespace sorvanta
