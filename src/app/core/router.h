// The stack of named routes. A move replaces every route on the stack with
// one route: the pages go, and the controllers that belong to them stop
// (the top route's first). A push opens a route on top of the current one:
// the routes below stay, with their pages and controllers, under it; going
// back closes the pushed route and shows the one below as it was. Either
// move registers the new route's controller and builds the named page, which
// is handed that controller; the top route's page is the one on screen.
//
// Before the root window has attached its navigator a move does nothing,
// like a move without a navigator. Single-threaded.
#ifndef SORVANTA_APP_CORE_ROUTER_H_
#define SORVANTA_APP_CORE_ROUTER_H_

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <vector>
#include <QtQmlIntegration/qqmlintegration.h>

#include "app/core/feature.h"
#include "app/core/qml_singleton.h"

namespace sorvanta {

class ControllerRegistry;

class Router : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // The top route of the stack.
  Q_PROPERTY(QString currentRoute READ currentRoute NOTIFY currentRouteChanged)
  Q_PROPERTY(QUrl currentPage READ currentPage NOTIFY currentRouteChanged)
  // The controller the top route registered for its page, or null.
  Q_PROPERTY(QObject* currentController READ currentController NOTIFY currentRouteChanged)
  Q_PROPERTY(int depth READ depth NOTIFY currentRouteChanged)
  Q_PROPERTY(bool hasNavigator READ hasNavigator NOTIFY hasNavigatorChanged)

 public:
  // `routes` names each route's QML page and controller; the registry
  // receives the route of every page for the controllers it registers.
  Router(std::vector<RouteDescriptor> routes, QString initialRoute,
         ControllerRegistry* registry, QObject* parent = nullptr);

  // The process-wide router, set by the application shell; nullptr before.
  static Router* instance();
  static void setInstance(Router* router);
  // QML's view of the one instance (see qml_singleton.h).
  static Router* create(QQmlEngine*, QJSEngine*) { return qmlSingletonInstance(instance()); }

  QString currentRoute() const;
  QUrl currentPage() const { return routes_.value(currentRoute()).page; }
  QObject* currentController() const;
  // The number of routes on the stack (0 before the navigator).
  int depth() const { return static_cast<int>(stack_.size()); }
  // The names on the stack, bottom first.
  QStringList stackNames() const;
  bool hasNavigator() const { return hasNavigator_; }

  // Called once by the root window when it can show pages: shows the
  // initial route. Later calls do nothing.
  Q_INVOKABLE void attachNavigator();

  // Replaces every route with `route`. An unknown name or a move without a
  // navigator changes nothing and returns false.
  Q_INVOKABLE bool replaceAll(const QString& route);

  // Opens `route` on top of the current one, which stays on the stack with
  // its controllers until a replaceAll() or a back(). An unknown name or a
  // move without a navigator changes nothing and returns false.
  Q_INVOKABLE bool push(const QString& route);

  // Closes the top route, pushed on another: its page goes, then its
  // controllers stop, and the route below is on top again with its page.
  // With one route or none, changes nothing and returns false.
  Q_INVOKABLE bool back();

 signals:
  // Every route on the stack is about to be replaced: their pages are to
  // go now, before the routes' controllers stop and are deleted.
  void routesLeaving();
  // The stack now holds only currentRoute(), whose page must be built
  // afresh, also when the name is the one shown before.
  void routeReplaced();
  // currentRoute() was opened on top; the pages below stay.
  void routePushed();
  // The top route is about to close: its page is to go now, before its
  // controllers stop; the page below it is shown again.
  void routePopping();
  void currentRouteChanged();
  void hasNavigatorChanged();

 private:
  struct Entry {
    QString name;
    quint64 serial;
    Controller* controller;
  };

  // Registers `route`'s controller under a new route serial.
  Entry enter(const QString& route);

  QHash<QString, RouteDescriptor> routes_;
  QString initialRoute_;
  ControllerRegistry* registry_;
  std::vector<Entry> stack_;
  quint64 serial_ = 0;
  bool hasNavigator_ = false;
};

}  // namespace sorvanta

#endif  // SORVANTA_APP_CORE_ROUTER_H_
