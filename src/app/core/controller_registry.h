// The dependency container: controllers held by their type, one instance per
// type. Registering starts the controller at once. A controller registered
// while a route is current belongs to that route and is stopped and deleted
// when the route is removed, unless it was registered as permanent.
//
// Single-threaded: use from the UI thread only.
#ifndef SORVANTA_APP_CORE_CONTROLLER_REGISTRY_H_
#define SORVANTA_APP_CORE_CONTROLLER_REGISTRY_H_

#include <QObject>
#include <QString>

#include <memory>
#include <stdexcept>
#include <typeindex>
#include <vector>

#include "app/core/controller.h"

namespace sorvanta {

enum class Lifetime { kRoute, kPermanent };

class ControllerRegistry : public QObject {
  Q_OBJECT

 public:
  // The process-wide container.
  static ControllerRegistry& instance();

  ControllerRegistry() = default;
  ~ControllerRegistry() override;
  ControllerRegistry(const ControllerRegistry&) = delete;
  ControllerRegistry& operator=(const ControllerRegistry&) = delete;

  // Holds `controller` under T and runs its onStart(), unless a T is held
  // already: then the held one stays, `controller` is discarded and nothing
  // starts. Returns the held instance either way.
  template <class T>
  T* put(std::unique_ptr<T> controller, Lifetime lifetime = Lifetime::kRoute) {
    return static_cast<T*>(
        putAs(std::type_index(typeid(T)), std::move(controller), lifetime));
  }

  // The held T, or nullptr.
  template <class T>
  T* find() const {
    return static_cast<T*>(findAs(std::type_index(typeid(T))));
  }

  // The held T; throws std::logic_error when none is registered.
  template <class T>
  T& get() const {
    T* found = find<T>();
    if (!found) throw std::logic_error("controller not registered");
    return *found;
  }

  // For QML: the held controller whose class name is `className`
  // (e.g. "sorvanta::SessionController"), or nullptr.
  Q_INVOKABLE QObject* byClassName(const QString& className) const;

  // The route that new non-permanent registrations belong to. The router
  // sets it before it builds a route's page.
  void setCurrentRoute(quint64 routeSerial) { currentRoute_ = routeSerial; }
  quint64 currentRoute() const { return currentRoute_; }

  // Stops the controllers of `routeSerial`, newest first, and deletes them
  // once control returns to the event loop.
  void removeRoute(quint64 routeSerial);

  // Stops and forgets every controller, permanent ones included (tests and
  // process end).
  void clear();

 private:
  struct Entry {
    std::type_index type;
    std::unique_ptr<Controller> controller;
    bool permanent;
    quint64 route;
  };

  Controller* putAs(std::type_index type, std::unique_ptr<Controller> controller,
                    Lifetime lifetime);
  Controller* findAs(std::type_index type) const;

  std::vector<Entry> entries_;
  quint64 currentRoute_ = 0;
};

}  // namespace sorvanta

#endif  // SORVANTA_APP_CORE_CONTROLLER_REGISTRY_H_
