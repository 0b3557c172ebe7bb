#include "app/app_shell.h"

#include <QFont>
#include <QGuiApplication>
#include <QQuickStyle>

#include "app/app_routes.h"
#include "app/core/app_settings_controller.h"
#include "app/core/controller_registry.h"
#include "ui/bundled_fonts.h"
#include "ui/qml_singletons.h"

namespace sorvanta {
namespace {

AppSettingsController* registerSettings() {
  return ControllerRegistry::instance().put(std::make_unique<AppSettingsController>(),
                                            Lifetime::kPermanent);
}

SessionController* registerSession(SessionLookups lookups) {
  ControllerRegistry& registry = ControllerRegistry::instance();
  if (auto* held = registry.find<SessionController>()) return held;
  return registry.put(std::make_unique<SessionController>(std::move(lookups)),
                      Lifetime::kPermanent);
}

}  // namespace

void prepareApplication(QGuiApplication& app) {
  app.setOrganizationName(QStringLiteral("Sorvanta"));
  app.setApplicationName(QStringLiteral("Sorvanta"));
  app.setApplicationDisplayName(QStringLiteral("Sorvanta"));
  QQuickStyle::setStyle(QStringLiteral("Material"));
  loadBundledFonts();
  QFont font(AppTheme::fontFamily());
  font.setPixelSize(AppTheme::bodyMediumSize());
  app.setFont(font);
}

AppShell::AppShell(SessionLookups sessionLookups)
    : settings_(registerSettings()),
      session_(registerSession(std::move(sessionLookups))),
      theme_(settings_),
      router_(appRoutes(), kStartRoute, &ControllerRegistry::instance()) {
  Router::setInstance(&router_);
  QCoreApplication::installTranslator(&translator_);
  // Every qsTr() text is looked up again when the language changes.
  QObject::connect(settings_, &AppSettingsController::localeChanged, &engine_,
                   &QQmlEngine::retranslate);
  registerQmlSingletons({settings_, &theme_, session_, &format_, &router_,
                         &ControllerRegistry::instance()});
  prepareEngine(engine_);
}

AppShell::~AppShell() {
  QCoreApplication::removeTranslator(&translator_);
  if (Router::instance() == &router_) Router::setInstance(nullptr);
}

bool AppShell::load() {
  engine_.load(QUrl(QStringLiteral("qrc:/Sorvanta/App/Main.qml")));
  return !engine_.rootObjects().isEmpty();
}

}  // namespace sorvanta
