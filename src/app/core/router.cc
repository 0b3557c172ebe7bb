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

QString Router::currentRoute() const { return stack_.empty() ? QString() : stack_.back().name; }

QObject* Router::currentController() const {
  return stack_.empty() ? nullptr : stack_.back().controller;
}

QStringList Router::stackNames() const {
  QStringList names;
  for (const Entry& e : stack_) names << e.name;
  return names;
}

Router* Router::instance() { return g_router; }
void Router::setInstance(Router* router) { g_router = router; }

void Router::attachNavigator() {
  if (hasNavigator_) return;
  hasNavigator_ = true;
  emit hasNavigatorChanged();
  replaceAll(initialRoute_);
}

bool Router::replaceAll(const QString& route) {
  if (!hasNavigator_) return false;
  if (!routes_.contains(route)) {
    qCWarning(lcCore).noquote() << "Router: no route named" << route;
    return false;
  }
  // The leaving pages go first, while their controllers still live: a
  // page's bindings never see its controller gone. The controllers stop
  // before the new page is built, the top route's first, so a page that
  // registers a controller of the same type gets a fresh one.
  if (!stack_.empty()) emit routesLeaving();
  std::vector<Entry> leaving;
  leaving.swap(stack_);
  if (registry_) {
    for (auto it = leaving.rbegin(); it != leaving.rend(); ++it) registry_->removeRoute(it->serial);
  }
  stack_.push_back(enter(route));
  emit routeReplaced();
  emit currentRouteChanged();
  return true;
}

bool Router::push(const QString& route) {
  if (!hasNavigator_) return false;
  if (!routes_.contains(route)) {
    qCWarning(lcCore).noquote() << "Router: no route named" << route;
    return false;
  }
  stack_.push_back(enter(route));
  emit routePushed();
  emit currentRouteChanged();
  return true;
}

bool Router::back() {
  if (stack_.size() < 2) return false;
  emit routePopping();
  const Entry leaving = stack_.back();
  stack_.pop_back();
  if (registry_) {
    registry_->removeRoute(leaving.serial);
    registry_->setCurrentRoute(stack_.back().serial);
  }
  emit currentRouteChanged();
  return true;
}

Router::Entry Router::enter(const QString& route) {
  Entry entry{route, ++serial_, nullptr};
  if (registry_) registry_->setCurrentRoute(entry.serial);
  const RouteDescriptor& descriptor = routes_[route];
  if (descriptor.controller && registry_) entry.controller = descriptor.controller(*registry_);
  return entry;
}

}  // namespace sorvanta
