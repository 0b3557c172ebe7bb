#include "setup/setup_qml.h"

#include <QQmlEngine>

#include <memory>

#include "app/core/controller_registry.h"
#include "setup/country_list.h"
#include "setup/setup_controller.h"

namespace sorvanta {

QObject* SetupPages::wizard() {
  ControllerRegistry& registry = ControllerRegistry::instance();
  SetupController* controller = registry.find<SetupController>();
  if (!controller) controller = registry.put(std::make_unique<SetupController>());
  QQmlEngine::setObjectOwnership(controller, QQmlEngine::CppOwnership);
  return controller;
}

QString SetupPages::flagSource(const QString& code) const { return countryFlagSource(code); }

}  // namespace sorvanta
