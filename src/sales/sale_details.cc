#include "sales/sale_details.h"

#include "data/sales_money.h"
#include "sales/refund_lines.h"
#include "sales/sale_texts.h"
#include "ui/formatting.h"

namespace sorvanta {

SaleDetails::SaleDetails(Sale sale, const std::optional<Store>& store, QObject* parent)
    : QObject(parent),
      sale_(std::move(sale)),
      lines_(new RowListModel({"key", "itemName", "quantityText", "amountText"}, this)),
      adjustments_(new RowListModel({"key", "labelKey", "amountText"}, this)),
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
  QList<RowListModel::Row> adjustments;
  if (sale_.discountTotal > 0) {
    adjustments.push_back({QStringLiteral("discount"), QStringLiteral("pos.discount"),
                           saleMoneyText(store, -sale_.discountTotal)});
  }
  if (sale_.taxTotal > 0) {
    const bool added = taxAddedToTotal(sale_);
    const QString label = added ? QStringLiteral("pos.tax") : QStringLiteral("sale.tax_included");
    adjustments.push_back({QStringLiteral("tax"), label,
                           (added ? QStringLiteral("+") : QString()) +
                               saleMoneyText(store, sale_.taxTotal)});
  }
  adjustments_->replaceRows(std::move(adjustments));
  QList<RowListModel::Row> payments;
  n = 0;
  for (const PaymentSummary& p : sale_.payments) {
    payments.push_back({n++, QString::fromStdString(p.name), saleMoneyText(store, p.amount)});
  }
  payments_->replaceRows(std::move(payments));
}

QString SaleDetails::saleNumber() const { return QString::fromStdString(sale_.saleNumber); }

QString SaleDetails::statusName() const { return sorvanta::statusName(sale_.status); }

QString SaleDetails::statusKey() const { return QString::fromLatin1(statusLabelKey(sale_.status)); }

QString SaleDetails::refundOf() const {
  return isRefundRecord(sale_) ? QString::fromStdString(*sale_.originalSaleNumber) : QString();
}

QString SaleDetails::customerName() const {
  return sale_.customerName ? QString::fromStdString(*sale_.customerName) : QString();
}

}  // namespace sorvanta
