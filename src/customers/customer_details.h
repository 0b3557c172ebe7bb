// CustomerDetails: what the customer details dialog shows: the customer's
// contact lines, and the customer's sales as rows with their count and
// total. The controller fills it; the dialog only shows it.
//
// The address line is the address followed by ", " and the city when there
// is an address; a city alone shows no line. The history holds the
// customer's sales and their refund records; by the money rule (data/
// sales_money.h) every sale counts once whatever its status, and
// `totalSpent` is what they kept: their totals less what was given back
// for them. Rows of `sales` (the sales, not the refund records): saleId
// (the key), numberText ("#" and the sale number), dateText, totalText
// (money in the store's currency) and statusKey (its status label's
// translation key).
#ifndef SORVANTA_CUSTOMERS_CUSTOMER_DETAILS_H_
#define SORVANTA_CUSTOMERS_CUSTOMER_DETAILS_H_

#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <optional>
#include <vector>

#include "app/core/row_list_model.h"
#include "data/catalog_records.h"
#include "data/sales_records.h"

namespace sorvanta {

// What the sales of `history` kept: their totals less what the refund
// records among them and their own refunds in full gave back, exactly.
double keptSalesTotal(const std::vector<Sale>& history);

// The address line of the details ("" when it shows none).
QString customerAddressLine(const Customer& customer);

class PurchaseListModel : public sorvanta::RowListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by the customer details")

 public:
  explicit PurchaseListModel(QObject* parent = nullptr);
  void setSales(const std::vector<Sale>& sales, const std::function<QString(double)>& money);
};

class CustomerDetails : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by the customers controller")
  Q_PROPERTY(QString name READ name NOTIFY customerChanged)
  Q_PROPERTY(QString initial READ initial NOTIFY customerChanged)
  Q_PROPERTY(QString email READ email NOTIFY customerChanged)
  Q_PROPERTY(QString phone READ phone NOTIFY customerChanged)
  Q_PROPERTY(QString addressLine READ addressLine NOTIFY customerChanged)
  Q_PROPERTY(QString notes READ notes NOTIFY customerChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY historyChanged)
  Q_PROPERTY(int purchaseCount READ purchaseCount NOTIFY historyChanged)
  Q_PROPERTY(double totalSpent READ totalSpent NOTIFY historyChanged)
  Q_PROPERTY(QString totalSpentText READ totalSpentText NOTIFY historyChanged)
  Q_PROPERTY(sorvanta::PurchaseListModel* sales READ sales CONSTANT)

 public:
  // `money` writes an amount in the store's currency.
  explicit CustomerDetails(std::function<QString(double)> money, QObject* parent = nullptr);

  const std::optional<Customer>& customer() const { return customer_; }
  const std::vector<Sale>& history() const { return history_; }

  // Shows `customer` with an empty history, loading.
  void begin(Customer customer);
  // The history of the customer shown (empty after a failed load); ends
  // the loading.
  void finish(std::vector<Sale> history);

  QString name() const;
  QString initial() const;
  QString email() const;
  QString phone() const;
  QString addressLine() const;
  QString notes() const;
  bool loading() const { return loading_; }
  int purchaseCount() const { return purchaseCount_; }
  double totalSpent() const { return totalSpent_; }
  QString totalSpentText() const { return money_(totalSpent_); }
  PurchaseListModel* sales() const { return sales_; }

 signals:
  void customerChanged();
  void historyChanged();

 private:
  void finishRows(std::vector<Sale> history);

  std::function<QString(double)> money_;
  PurchaseListModel* sales_;
  std::optional<Customer> customer_;
  std::vector<Sale> history_;
  double totalSpent_ = 0;
  int purchaseCount_ = 0;
  bool loading_ = false;
};

}  // namespace sorvanta

#endif  // SORVANTA_CUSTOMERS_CUSTOMER_DETAILS_H_
