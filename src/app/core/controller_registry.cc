#include "app/core/controller_registry.h"

#include <algorithm>

namespace sorvanta {

ControllerRegistry& ControllerRegistry::instance() {
  static ControllerRegistry registry;
  return registry;
}

ControllerRegistry::~ControllerRegistry() { clear(); }

Controller* ControllerRegistry::putAs(std::type_index type,
                                      std::unique_ptr<Controller> controller,
                                      Lifetime lifetime) {
  if (Controller* held = findAs(type)) return held;
  Controller* raw = controller.get();
  entries_.push_back(Entry{type, std::move(controller),
                           lifetime == Lifetime::kPermanent, currentRoute_});
  raw->onStart();
  return raw;
}

Controller* ControllerRegistry::findAs(std::type_index type) const {
  for (const Entry& e : entries_) {
    if (e.type == type) return e.controller.get();
  }
  return nullptr;
}

QObject* ControllerRegistry::byClassName(const QString& className) const {
  for (const Entry& e : entries_) {
    if (QLatin1String(e.controller->metaObject()->className()) == className) {
      return e.controller.get();
    }
  }
  return nullptr;
}

void ControllerRegistry::removeRoute(quint64 routeSerial) {
  // Take the route's entries out first: a close hook may look others up.
  std::vector<Entry> leaving;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->permanent && it->route == routeSerial) {
      leaving.push_back(std::move(*it));
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  // Deleted later, not here: the removal is often asked for by a
  // controller of the leaving route itself, from inside its own code.
  for (auto it = leaving.rbegin(); it != leaving.rend(); ++it) {
    it->controller->onStop();
    it->controller.release()->deleteLater();
  }
}

void ControllerRegistry::clear() {
  std::vector<Entry> leaving = std::move(entries_);
  entries_.clear();
  for (auto it = leaving.rbegin(); it != leaving.rend(); ++it) {
    if (!it->permanent) it->controller->onStop();
  }
}

}  // namespace sorvanta
