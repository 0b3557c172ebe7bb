// The dashboard's two lists. RecentSalesModel: today's newest sales and
// refund records, with the roles id, saleNumber, userName, total (as
// stored), isRefund and refundOf (the number of the sale a refund record
// gives back; "" for a sale). LowStockModel: the newest
// low-stock products, with the roles id, name, stock (as stored) and
// badgeColor (red at 0, orange otherwise).
#ifndef SORVANTA_REPORTS_DASHBOARD_ROWS_H_
#define SORVANTA_REPORTS_DASHBOARD_ROWS_H_

#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>
#include <string>
#include <vector>

#include "app/core/row_list_model.h"
#include "data/catalog_records.h"

namespace sorvanta {

// What the dashboard shows of a sale, copied from the stored sale.
struct RecentSale {
  std::string id;
  std::string saleNumber;
  std::string userName;
  double total = 0.0;
  // A refund record: the number of the sale it gives back.
  std::optional<std::string> refundOf{};
  friend bool operator==(const RecentSale&, const RecentSale&) = default;
};

class RecentSalesModel : public sorvanta::RowListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by the dashboard controller")

 public:
  explicit RecentSalesModel(QObject* parent = nullptr);
  void setSales(const std::vector<RecentSale>& sales);
};

class LowStockModel : public sorvanta::RowListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by the dashboard controller")

 public:
  explicit LowStockModel(QObject* parent = nullptr);
  void setItems(const std::vector<Item>& items);
};

}  // namespace sorvanta

#endif  // SORVANTA_REPORTS_DASHBOARD_ROWS_H_
