// ShellController: the main layout's state. It registers the feature
// controllers of its table when the layout opens (they belong to "/home"
// and close with it), chooses the first page from the signed-in user's
// role (the point of sale for a cashier, else the dashboard, which it
// reloads), moves between pages and reloads the page shown.
//
// In LAN client mode it follows the change events of each page's reload
// boxes and reloads that page, whatever page is shown. Events come in
// bursts (a workbook import saves thousands of records, one event each):
// the events of kEventReloadMs after the first one that finds a page idle
// make one reload of that page.
//
// When the owner signs in and damaged records were found since the owner
// last looked (DamageNotices), it holds the damage notice's text until the
// owner acknowledges it; other roles never see it.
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

#include <memory>
#include <set>
#include <vector>

#include "app/core/controller.h"
#include "app/core/row_list_model.h"
#include "app/shell_pages.h"
#include "data/damage_notices.h"

namespace sorvanta {

class ControllerRegistry;
class SessionController;
class SharedDialogs;
class SyncSubscription;

class ShellController : public sorvanta::Controller {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("registered by the route /home")
  Q_PROPERTY(int pageIndex READ pageIndex NOTIFY pageIndexChanged)
  Q_PROPERTY(QUrl pageUrl READ pageUrl NOTIFY pageIndexChanged)
  // The controller of the page shown, handed to its QML page; null for a
  // page without one, and for "coming soon" (which declares none).
  Q_PROPERTY(QObject* pageController READ pageController NOTIFY pageIndexChanged)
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
  // The damage notice for the owner, one paragraph per notice; empty when
  // there is none to show.
  Q_PROPERTY(QString damageNotice READ damageNotice NOTIFY damageNoticeChanged)

 public:
  // How long change events for one page are gathered into one reload.
  static constexpr int kEventReloadMs = 250;

  // `registry` receives the table's controllers; `session` is read for
  // the signed-in user; the requests of `dialogs` (none: no named dialog
  // opens) are answered from onStart to onStop.
  ShellController(SessionController* session, ControllerRegistry* registry, ShellTable table,
                  SharedDialogs* dialogs = nullptr, QObject* parent = nullptr);
  ~ShellController() override;

  void onStart() override;
  void onStop() override;

  int pageIndex() const { return pageIndex_; }
  QUrl pageUrl() const { return pageForIndex(table_, pageIndex_); }
  QObject* pageController() const;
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
  // Starts the reload of the page's controller; nothing for an index no
  // page declares.
  Q_INVOKABLE void refreshPage(int index);
  // Asks the layout for the dialog published under `name` (what a request
  // of SharedDialogs does); false, and nothing shown, for a name of no
  // feature or a layout closed.
  Q_INVOKABLE bool openDialog(const QString& name);
  // Whether the signed-in user holds `key`.
  Q_INVOKABLE bool allowed(const QString& key) const;
  // The role line rule: first character upper-cased, the rest lower-cased.
  Q_INVOKABLE QString capitalize(const QString& text) const;
  const QString& damageNotice() const { return damageNotice_; }
  // The owner has read the damage notice: its notices are not shown again.
  Q_INVOKABLE void acknowledgeDamageNotice();

 signals:
  void pageIndexChanged();
  void navEntriesChanged();
  void damageNoticeChanged();
  // The layout should build `component` (a Popup) with `controller` as its
  // `controller` (none when null), open it, destroy it once closed, and
  // then tell SharedDialogs that the dialog `name` closed.
  void dialogRequested(const QUrl& component, QObject* controller, const QString& name);

 private:
  void setPageIndex(int index);
  void rebuildNavEntries();
  // A change event for page `index`: its reload, gathered with the others
  // of the next kEventReloadMs.
  void refreshOnEvent(int index);

  SessionController* session_;
  ControllerRegistry* registry_;
  ShellTable table_;
  SharedDialogs* dialogs_;
  QMetaObject::Connection dialogRequests_;
  QMetaObject::Connection pageRequests_;
  int pageIndex_ = kDashboardPage;
  bool lanClient_ = false;
  bool stopped_ = false;
  std::vector<std::unique_ptr<SyncSubscription>> subscriptions_;
  RowListModel* navEntries_;
  std::set<int> eventRefreshes_;  // pages whose gathered events wait
  QString damageNotice_;
  // The pending notices damageNotice_ shows, oldest first.
  std::vector<DamageNotice> noticesShown_;
  QMetaObject::Connection languageChanges_;
  QTimer eventTimer_;
};

}  // namespace sorvanta

#endif  // SORVANTA_APP_SHELL_CONTROLLER_H_
