// Named routes that replace the whole stack. The application has one page
// on screen at a time; a move to a route removes the current page (stopping
// the controllers that belong to it), registers the new route's controller
// and builds the named page, which is handed that controller.
//
// Before the root window has attached its navigator a move does nothing,
// like a move without a navigator. Single-threaded.
#ifndef SORVANTA_APP_CORE_ROUTER_H_
#define SORVANTA_APP_CORE_ROUTER_H_

#include <QHash>
#include <QObject>
#include <QString>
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
  Q_PROPERTY(QString currentRoute READ currentRoute NOTIFY routeReplaced)
  Q_PROPERTY(QUrl currentPage READ currentPage NOTIFY routeReplaced)
  // The controller the current route registered for its page, or null.
  Q_PROPERTY(QObject* currentController READ currentController NOTIFY routeReplaced)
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

  const QString& currentRoute() const { return currentRoute_; }
  QUrl currentPage() const { return routes_.value(currentRoute_).page; }
  QObject* currentController() const;
  bool hasNavigator() const { return hasNavigator_; }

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

  QHash<QString, RouteDescriptor> routes_;
  QString initialRoute_;
  ControllerRegistry* registry_;
  QString currentRoute_;
  quint64 serial_ = 0;
  Controller* controller_ = nullptr;
  bool hasNavigator_ = false;
};

}  // namespace sorvanta

#endif  // SORVANTA_APP_CORE_ROUTER_H_
