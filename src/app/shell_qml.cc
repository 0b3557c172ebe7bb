#include "app/shell_qml.h"

#include <QQmlEngine>

#include <memory>

#include "app/core/controller_registry.h"
#include "app/shell_controller.h"
#include "app/startup_controller.h"
#include "app/core/sync_events.h"
#include "staff/login_controller.h"
#include "staff/permissions.h"
#include "staff/staff_controller.h"

namespace sorvanta {
namespace {

QObject* keptByCpp(QObject* object) {
  if (object) QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
  return object;
}

}  // namespace

void ShellPages::ensureStartup() { StartupController::ensureRegistered(); }

QObject* ShellPages::login() {
  ControllerRegistry& registry = ControllerRegistry::instance();
  if (auto* held = registry.find<LoginController>()) return keptByCpp(held);
  return keptByCpp(registry.put(std::make_unique<LoginController>()));
}

QObject* ShellPages::shell() {
  ShellController::ensureRegistered();
  return keptByCpp(ControllerRegistry::instance().find<ShellController>());
}

QObject* ShellPages::staff() {
  return keptByCpp(ControllerRegistry::instance().find<StaffController>());
}

QString ShellPages::capitalize(const QString& text) const { return capitalizeFirst(text); }

void registerShellQml() {
  static ShellPages pages;
  qmlRegisterSingletonInstance("Sorvanta.Core", 1, 0, "ShellPages", &pages);
  qmlRegisterSingletonInstance("Sorvanta.Core", 1, 0, "LanLink", &SyncEventHub::instance());
}

QHash<QString, QUrl> shellRoutes() {
  return {
      {QStringLiteral("/"), QUrl(QStringLiteral("qrc:/Sorvanta/Shell/SplashPage.qml"))},
      {QStringLiteral("/login"), QUrl(QStringLiteral("qrc:/Sorvanta/Staff/PinLoginPage.qml"))},
      {QStringLiteral("/home"), QUrl(QStringLiteral("qrc:/Sorvanta/Shell/MainLayout.qml"))},
  };
}

}  // namespace sorvanta
