#include "app/lan_setup_qml.h"

#include <QQmlEngine>

#include <memory>

#include "app/core/controller_registry.h"
#include "app/lan_setup_controller.h"

namespace sorvanta {

QObject* LanSetupPages::controller() {
  ControllerRegistry& registry = ControllerRegistry::instance();
  LanSetupController* held = registry.find<LanSetupController>();
  if (!held) held = registry.put(std::make_unique<LanSetupController>());
  QQmlEngine::setObjectOwnership(held, QQmlEngine::CppOwnership);
  return held;
}

}  // namespace sorvanta
