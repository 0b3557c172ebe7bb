// DashboardController: the figures of the dashboard (page 0), which every
// role but cashier starts on. Registered by the main layout for its
// lifetime; it loads when the page is shown (the shell shows it first to
// every role but cashier) and, in LAN client mode, on every change event
// of "sales" or "items". Its start hook loads nothing, so a cashier's
// start reads no figures.
//
// Loads that overlap each set the figures and clear `loading` as they end.
// A failed load keeps the figures; one that ends after the controller
// stopped changes nothing.
#ifndef SORVANTA_REPORTS_DASHBOARD_CONTROLLER_H_
#define SORVANTA_REPORTS_DASHBOARD_CONTROLLER_H_

#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <functional>
#include <vector>

#include "app/core/controller.h"
#include "data/catalog_records.h"
#include "data/sales_records.h"

namespace sorvanta {

// The dashboard's figures, as a load computes them.
struct DashboardFigures {
  double todaySales = 0.0;
  int productCount = 0;
  int lowStockCount = 0;
  std::vector<Sale> recentSales;
  std::vector<Item> lowStockItems;
};

// Computes the figures; throws on failure. Empty until the dashboard's
// figures are built: a load then changes no figure.
using DashboardSource = std::function<QCoro::Task<DashboardFigures>()>;

class DashboardController : public sorvanta::Controller {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("registered by the main layout")
  Q_PROPERTY(double todaySales READ todaySales NOTIFY figuresChanged)
  Q_PROPERTY(int productCount READ productCount NOTIFY figuresChanged)
  Q_PROPERTY(int lowStockCount READ lowStockCount NOTIFY figuresChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)

 public:
  explicit DashboardController(DashboardSource source, QObject* parent = nullptr);

  void onStop() override { stopped_ = true; }

  double todaySales() const { return figures_.todaySales; }
  int productCount() const { return figures_.productCount; }
  int lowStockCount() const { return figures_.lowStockCount; }
  const std::vector<Sale>& recentSales() const { return figures_.recentSales; }
  const std::vector<Item>& lowStockItems() const { return figures_.lowStockItems; }
  bool loading() const { return loading_; }

  QCoro::Task<void> loadDashboard();
  Q_INVOKABLE void reload() { loadDashboard(); }

 signals:
  void figuresChanged();
  void loadingChanged();

 private:
  void setLoading(bool loading);

  DashboardSource source_;
  DashboardFigures figures_;
  bool loading_ = false;
  bool stopped_ = false;
};

}  // namespace sorvanta

#endif  // SORVANTA_REPORTS_DASHBOARD_CONTROLLER_H_
