// DashboardController: the figures of the dashboard page, the landing page
// of owners, managers and stock staff. The main layout keeps it while it
// lives. It reads figures only when asked: when the page shows, on a pull
// to refresh, and on LAN clients after a change to "sales" or "items".
// Nothing is read at start, so signing in as a cashier costs no reads.
//
// A load reads today's sales once, in place (every sale whose local date
// is today), then the number of products, then the 1000 newest products,
// and sets each figure as its read ends. Today's sales are what today's
// sales kept by the money rule (data/sales_money.h): their totals less
// what was given back for them. A failed read ends the load
// quietly: figures set before it keep their new values, the others their
// old ones. Loads that overlap each set their figures as they go; one that
// ends after the controller stopped changes nothing.
#ifndef SORVANTA_REPORTS_DASHBOARD_CONTROLLER_H_
#define SORVANTA_REPORTS_DASHBOARD_CONTROLLER_H_

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <functional>
#include <vector>

#include "app/core/controller.h"
#include "data/catalog_records.h"
#include "reports/dashboard_rows.h"
#include "reports/report_records.h"

namespace sorvanta {

class SessionController;

// The decimals of the currency of the session's store (2 without one).
int sessionCurrencyDecimals(const SessionController* session);

// A product that tracks its stock and holds less than 5 of its base units
// (5 grams for a product sold by the kilogram).
inline bool isLowStock(const Item& item) { return item.trackStock && item.stock < 5; }

class DashboardController : public sorvanta::Controller {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("registered by the main layout")
  Q_PROPERTY(double todaySales READ todaySales NOTIFY figuresChanged)
  Q_PROPERTY(int productCount READ productCount NOTIFY figuresChanged)
  Q_PROPERTY(int lowStockCount READ lowStockCount NOTIFY figuresChanged)
  Q_PROPERTY(sorvanta::RecentSalesModel* recentSales READ recentSales CONSTANT)
  Q_PROPERTY(sorvanta::LowStockModel* lowStockItems READ lowStockItems CONSTANT)
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)

 public:
  static constexpr size_t kListed = 5;            // rows of each panel
  static constexpr int64_t kProductsScanned = 1000;  // newest products looked at

  // `session` is read for the signed-in user's keys (may be null: no
  // action allowed); `now` gives the current instant (the records' clock
  // when empty).
  DashboardController(SessionController* session, ReportRecords records,
                      std::function<Instant()> now = {}, QObject* parent = nullptr);

  void onStop() override { stopped_ = true; }

  double todaySales() const { return todaySales_; }
  int productCount() const { return productCount_; }
  int lowStockCount() const { return lowStockCount_; }
  RecentSalesModel* recentSales() const { return recentSales_; }
  LowStockModel* lowStockItems() const { return lowStockItems_; }
  bool loading() const { return runningLoads_ > 0; }

  QCoro::Task<void> loadDashboard();
  Q_INVOKABLE void reload() { loadDashboard(); }

  // Whether the signed-in user holds `key` (false when nobody is).
  Q_INVOKABLE bool allowed(const QString& key) const;

  // The width of each figure card in a row `available` wide: a quarter of
  // what the three 16-pixel gaps leave, held between 160 and 300.
  Q_INVOKABLE static double cardWidth(double available);
  // The two panels stand side by side above 700 pixels, stacked otherwise.
  Q_INVOKABLE static bool panelsSideBySide(double available) { return available > 700.0; }

 signals:
  void figuresChanged();
  void loadingChanged();

 private:
  void setRunning(int delta);

  SessionController* session_;
  ReportRecords records_;
  std::function<Instant()> now_;
  double todaySales_ = 0.0;
  int productCount_ = 0;
  int lowStockCount_ = 0;
  RecentSalesModel* recentSales_;
  LowStockModel* lowStockItems_;
  int runningLoads_ = 0;
  bool stopped_ = false;
};

}  // namespace sorvanta

#endif  // SORVANTA_REPORTS_DASHBOARD_CONTROLLER_H_
