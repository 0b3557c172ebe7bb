// The reports page's two lists. TopProductsModel: one row per best seller,
// in order, with the roles key, place (from 1), name, quantity and fill
// (its quantity over the first row's, 0 to 1). PaymentSharesModel: one row
// per payment name, in order, with the roles name, amount, share (a whole
// percentage of the revenue) and color (paymentMethodColor).
#ifndef SORVANTA_REPORTS_REPORT_ROWS_H_
#define SORVANTA_REPORTS_REPORT_ROWS_H_

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <vector>

#include "app/core/row_list_model.h"
#include "reports/sales_tally.h"

namespace sorvanta {

class TopProductsModel : public sorvanta::RowListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by the reports controller")

 public:
  explicit TopProductsModel(QObject* parent = nullptr);
  void setProducts(const std::vector<TopProduct>& products);
};

class PaymentSharesModel : public sorvanta::RowListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by the reports controller")

 public:
  explicit PaymentSharesModel(QObject* parent = nullptr);
  void setTotals(const std::vector<PaymentTotal>& totals, double revenue);
};

// The dot colour of a payment method, by its name in lower case: "cash"
// in it green, else "card" blue, else "other" pink, else grey.
QString paymentMethodColor(const QString& name);

}  // namespace sorvanta

#endif  // SORVANTA_REPORTS_REPORT_ROWS_H_
