#include "app/core/router.h"

#include <QDebug>

#include "app/core/controller_registry.h"
#include "app/core/core_log.h"

namespace sorvanta {
namespace {
Router* g_router = nullptr;
}

Router::Router(std::vector<RouteDescriptor> routes, QString initialRoute,
               ControllerRegistry* registry, QObject* parent)
    : QObject(parent), initialRoute_(std::move(initialRoute)), registry_(registry) {
  for (RouteDescriptor& route : routes) routes_.insert(route.name, std::move(route));
}

QObject* Router::currentController() const { return controller_; }

Router* Router::instance() { return g_router; }
void Router::setInstance(Router* router) { g_router = router; }

void Router::attachNavigator() {
  if (hasNavigator_) return;
  hasNavigator_ = true;
  emit hasNavigatorChanged();
  show(initialRoute_);
}

bool Router::replaceAll(const QString& route) {
  if (!hasNavigator_) return false;
  if (!routes_.contains(route)) {
    qCWarning(lcCore).noquote() << "Router: no route named" << route;
    return false;
  }
  show(route);
  return true;
}

void Router::show(const QString& route) {
  // The leaving page's controllers stop before the new page is built, so a
  // page that registers a controller of the same type gets a fresh one.
  const quint64 leaving = serial_;
  ++serial_;
  if (registry_) {
    registry_->removeRoute(leaving);
    registry_->setCurrentRoute(serial_);
  }
  currentRoute_ = route;
  controller_ = nullptr;
  const RouteDescriptor& descriptor = routes_[route];
  if (descriptor.controller && registry_) controller_ = descriptor.controller(*registry_);
  emit routeReplaced();
}

}  // namespace sorvanta
