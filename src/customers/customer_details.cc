#include "customers/customer_details.h"

#include <chrono>

#include "app/core/ui_text.h"
#include "customers/customer_values.h"
#include "data/sales_money.h"
#include "data/time_zone.h"
#include "ui/customer_list_model.h"
#include "ui/formatting.h"

namespace sorvanta {
namespace {

// The sale's time as the shop's clock read it, in the interface language.
QString customerSaleDateText(Instant at) {
  using namespace std::chrono;
  const LocalTime local = localTimeZone().toLocal(at);
  const qint64 ms = duration_cast<milliseconds>(local.time_since_epoch()).count();
  return formatDateTime(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC), interfaceLanguage());
}

}  // namespace

double keptSalesTotal(const std::vector<Sale>& history) {
  MoneyTally tally;
  addSalesWithRefunds(tally, history);
  // Held to the millionth: the money text rounds it once to the currency.
  return tally.net().rounded(6);
}

QString customerAddressLine(const Customer& customer) {
  if (!customer.address) return QString();
  QString line = QString::fromStdString(*customer.address);
  if (customer.city) line += QStringLiteral(", ") + QString::fromStdString(*customer.city);
  return line;
}

PurchaseListModel::PurchaseListModel(QObject* parent)
    : RowListModel({"saleId", "numberText", "dateText", "totalText", "statusKey"}, parent) {}

void PurchaseListModel::setSales(const std::vector<Sale>& sales,
                                 const std::function<QString(double)>& money) {
  QList<Row> rows;
  rows.reserve(qsizetype(sales.size()));
  QHash<QString, int> seen;
  for (const Sale& s : sales) {
    if (isRefundRecord(s)) continue;
    rows.append(Row{distinctRowKey(QString::fromStdString(s.id), seen),
                    QStringLiteral("#") + QString::fromStdString(s.saleNumber),
                    customerSaleDateText(s.createdAt), money(s.total),
                    QString::fromLatin1(statusLabelKey(s.status))});
  }
  replaceRows(std::move(rows));
}

CustomerDetails::CustomerDetails(std::function<QString(double)> money, QObject* parent)
    : QObject(parent), money_(std::move(money)), sales_(new PurchaseListModel(this)) {}

void CustomerDetails::begin(Customer customer) {
  customer_ = std::move(customer);
  loading_ = true;
  finishRows({});
  emit customerChanged();
}

void CustomerDetails::finish(std::vector<Sale> history) {
  loading_ = false;
  finishRows(std::move(history));
}

void CustomerDetails::finishRows(std::vector<Sale> history) {
  history_ = std::move(history);
  totalSpent_ = keptSalesTotal(history_);
  purchaseCount_ = 0;
  for (const Sale& s : history_) purchaseCount_ += isRefundRecord(s) ? 0 : 1;
  sales_->setSales(history_, money_);
  emit historyChanged();
}

QString CustomerDetails::name() const {
  return customer_ ? QString::fromStdString(customer_->name) : QString();
}
QString CustomerDetails::initial() const {
  return customerInitial(customer_ ? customer_->name : std::string());
}
QString CustomerDetails::email() const { return customer_ ? textOf(customer_->email) : QString(); }
QString CustomerDetails::phone() const { return customer_ ? textOf(customer_->phone) : QString(); }
QString CustomerDetails::addressLine() const {
  return customer_ ? customerAddressLine(*customer_) : QString();
}
QString CustomerDetails::notes() const { return customer_ ? textOf(customer_->notes) : QString(); }

}  // namespace sorvanta
