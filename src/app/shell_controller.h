// ShellController: the main layout's state. It registers the feature
// controllers of its table when the layout opens (they belong to "/home"
// and close with it), chooses the first page from the signed-in user's
// role, moves between pages and reloads the page shown, and holds the
// dashboard's figures.
//
// In LAN client mode it follows the change events of "sales" and "items"
// for the dashboard, and those of each page's reload boxes for that page.
// Events come in bursts (a workbook import saves thousands of records, one
// event each): the events of kEventReloadMs after the first one that finds
// a page idle make one reload of that page. A load that finishes after the
// layout has closed does nothing.
//
// While the layout is open it answers the requests for named dialogs
// (SharedDialogs): for a dialog its table holds, it asks the layout to show
// the dialog's component with the dialog's controller (dialogRequested);
// any other name is only logged.
#ifndef SORVANTA_APP_SHELL_CONTROLLER_H_
#define SORVANTA_APP_SHELL_CONTROLLER_H_

#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "app/core/controller.h"
#include "app/core/row_list_model.h"
#include "app/shell_pages.h"
#include "data/catalog_records.h"
#include "data/sales_records.h"

namespace sorvanta {

class ControllerRegistry;
class SessionController;
class SharedDialogs;
class SyncSubscription;

// The dashboard's figures, as the dashboard's load computes them.
struct DashboardFigures {
  double todaySales = 0.0;
  int productCount = 0;
  int lowStockCount = 0;
  std::vector<Sale> recentSales;
  std::vector<Item> lowStockItems;
};

// Computes the figures; throws on failure. Empty until the dashboard's
// load is built; loadDashboard then changes no figure.
using DashboardSource = std::function<QCoro::Task<DashboardFigures>()>;

class ShellController : public sorvanta::Controller {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("registered by the route /home")
  Q_PROPERTY(int pageIndex READ pageIndex NOTIFY pageIndexChanged)
  Q_PROPERTY(QUrl pageUrl READ pageUrl NOTIFY pageIndexChanged)
  // The controller of the page shown, handed to its QML page; null for a
  // page without one, and for "coming soon" (which declares none).
  Q_PROPERTY(QObject* pageController READ pageController NOTIFY pageIndexChanged)
  Q_PROPERTY(double todaySales READ todaySales NOTIFY dashboardChanged)
  Q_PROPERTY(int productCount READ productCount NOTIFY dashboardChanged)
  Q_PROPERTY(int lowStockCount READ lowStockCount NOTIFY dashboardChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  // The sidebar's entries for the signed-in user, in page order: rows of
  // page (the page index), labelKey and iconText (a glyph of the icon font).
  Q_PROPERTY(sorvanta::RowListModel* navEntries READ navEntries CONSTANT)
  // Decided once, when the layout opens.
  Q_PROPERTY(bool showLanStatus READ showLanStatus CONSTANT)
  // The sidebar's footer: the signed-in user's name, its first character
  // upper-cased ("?" for an empty name), and the role's name ("cashier").
  Q_PROPERTY(QString userName READ userName NOTIFY navEntriesChanged)
  Q_PROPERTY(QString userInitial READ userInitial NOTIFY navEntriesChanged)
  Q_PROPERTY(QString roleName READ roleName NOTIFY navEntriesChanged)

 public:
  // How long change events for one page are gathered into one reload.
  static constexpr int kEventReloadMs = 250;

  // `registry` receives the table's controllers; `session` is read for
  // the signed-in user; the requests of `dialogs` (none: no named dialog
  // opens) are answered from onStart to onStop.
  ShellController(SessionController* session, ControllerRegistry* registry, ShellTable table,
                  DashboardSource source = {}, SharedDialogs* dialogs = nullptr,
                  QObject* parent = nullptr);
  ~ShellController() override;

  void onStart() override;
  void onStop() override;

  int pageIndex() const { return pageIndex_; }
  QUrl pageUrl() const { return pageForIndex(table_, pageIndex_); }
  QObject* pageController() const;
  double todaySales() const { return figures_.todaySales; }
  int productCount() const { return figures_.productCount; }
  int lowStockCount() const { return figures_.lowStockCount; }
  const std::vector<Sale>& recentSales() const { return figures_.recentSales; }
  const std::vector<Item>& lowStockItems() const { return figures_.lowStockItems; }
  bool loading() const { return loading_; }
  RowListModel* navEntries() const { return navEntries_; }
  // The page indexes of the sidebar's entries, in order.
  std::vector<int> navIndexes() const;
  bool showLanStatus() const { return lanClient_; }
  bool subscribed() const { return !subscriptions_.empty(); }
  QString userName() const;
  QString userInitial() const;
  QString roleName() const;

  // Shows page `index` and reloads it, also when it is shown already.
  Q_INVOKABLE void navigateTo(int index);
  // Starts the reload of the page's controller; nothing outside 0..10.
  Q_INVOKABLE void refreshPage(int index);
  // Asks the layout for the dialog published under `name` (what a request
  // of SharedDialogs does); false, and nothing shown, for a name of no
  // feature or a layout closed.
  Q_INVOKABLE bool openDialog(const QString& name);
  // Whether the signed-in user holds `key`.
  Q_INVOKABLE bool allowed(const QString& key) const;
  // The role line rule: first character upper-cased, the rest lower-cased.
  Q_INVOKABLE QString capitalize(const QString& text) const;

  QCoro::Task<void> loadDashboard();

 signals:
  void pageIndexChanged();
  void dashboardChanged();
  void loadingChanged();
  void navEntriesChanged();
  // The layout should build `component` (a Popup) with `controller` as its
  // `controller` (none when null), open it, and destroy it once closed.
  void dialogRequested(const QUrl& component, QObject* controller);

 private:
  void setPageIndex(int index);
  void setLoading(bool loading);
  void rebuildNavEntries();
  // A change event for page `index`: its reload, gathered with the others
  // of the next kEventReloadMs.
  void refreshOnEvent(int index);

  SessionController* session_;
  ControllerRegistry* registry_;
  ShellTable table_;
  DashboardSource source_;
  SharedDialogs* dialogs_;
  QMetaObject::Connection dialogRequests_;
  int pageIndex_ = 0;
  DashboardFigures figures_;
  bool loading_ = false;
  bool lanClient_ = false;
  bool stopped_ = false;
  std::vector<std::unique_ptr<SyncSubscription>> subscriptions_;
  RowListModel* navEntries_;
  std::set<int> eventRefreshes_;  // pages whose gathered events wait
  QTimer eventTimer_;
};

}  // namespace sorvanta

#endif  // SORVANTA_APP_SHELL_CONTROLLER_H_
