#include "sales/sale_details.h"

#include "sales/sale_texts.h"

namespace sorvanta {

SaleDetails::SaleDetails(Sale sale, const std::optional<Store>& store, QObject* parent)
    : QObject(parent),
      sale_(std::move(sale)),
      lines_(new RowListModel({"key", "itemName", "quantityText", "amountText"}, this)),
      payments_(new RowListModel({"key", "name", "amountText"}, this)) {
  dateText_ = saleDateText(sale_.createdAt);
  totalText_ = saleMoneyText(store, sale_.total);
  if (sale_.amountReceived > 0) receivedText_ = saleMoneyText(store, sale_.amountReceived);
  if (sale_.amountReceived > 0 && sale_.change > 0) changeText_ = saleMoneyText(store, sale_.change);
  QList<RowListModel::Row> lines;
  int n = 0;
  for (const SaleItem& line : sale_.items) {
    lines.push_back({n++, QString::fromStdString(line.itemName),
                     lineQuantityText(store, line.quantity, line.price),
                     saleMoneyText(store, line.price * static_cast<double>(line.quantity))});
  }
  lines_->replaceRows(std::move(lines));
  QList<RowListModel::Row> payments;
  n = 0;
  for (const PaymentSummary& p : sale_.payments) {
    payments.push_back({n++, QString::fromStdString(p.name), saleMoneyText(store, p.amount)});
  }
  payments_->replaceRows(std::move(payments));
}

QString SaleDetails::saleNumber() const { return QString::fromStdString(sale_.saleNumber); }

QString SaleDetails::statusName() const { return sorvanta::statusName(sale_.status); }

QString SaleDetails::customerName() const {
  return sale_.customerName ? QString::fromStdString(*sale_.customerName) : QString();
}

}  // namespace sorvanta
