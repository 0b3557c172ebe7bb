// Named routes that replace the whole stack. The application has one page
// on screen at a time; a move to a route removes the current page (stopping
// the controllers that belong to it) and builds the named one.
//
// Before the root window has attached its navigator a move does nothing,
// like a move without a navigator. Single-threaded.
#ifndef SORVANTA_APP_CORE_ROUTER_H_
#define SORVANTA_APP_CORE_ROUTER_H_

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

namespace sorvanta {

class ControllerRegistry;

class Router : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString currentRoute READ currentRoute NOTIFY routeReplaced)
  Q_PROPERTY(QUrl currentPage READ currentPage NOTIFY routeReplaced)
  Q_PROPERTY(bool hasNavigator READ hasNavigator NOTIFY hasNavigatorChanged)

 public:
  // `routes` maps each route name to the QML page it builds; the registry
  // receives the route of every page for the controllers it registers.
  Router(QHash<QString, QUrl> routes, QString initialRoute,
         ControllerRegistry* registry, QObject* parent = nullptr);

  // The process-wide router, set by the application shell; nullptr before.
  static Router* instance();
  static void setInstance(Router* router);

  const QString& currentRoute() const { return currentRoute_; }
  QUrl currentPage() const { return routes_.value(currentRoute_); }
  bool hasNavigator() const { return hasNavigator_; }
  const QHash<QString, QUrl>& routes() const { return routes_; }

  // Called once by the root window when it can show pages: shows the
  // initial route. Later calls do nothing.
  Q_INVOKABLE void attachNavigator();

  // Replaces every route with `route`. An unknown name or a move without a
  // navigator changes nothing and returns false.
  Q_INVOKABLE bool replaceAll(const QString& route);

 signals:
  // The page of currentRoute() must be built afresh, also when the name is
  // the one already shown.
  void routeReplaced();
  void hasNavigatorChanged();

 private:
  void show(const QString& route);

  QHash<QString, QUrl> routes_;
  QString initialRoute_;
  ControllerRegistry* registry_;
  QString currentRoute_;
  quint64 serial_ = 0;
  bool hasNavigator_ = false;
};

}  // namespace sorvanta

#endif  // SORVANTA_APP_CORE_ROUTER_H_
