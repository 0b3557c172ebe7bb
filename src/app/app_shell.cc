#include "app/app_shell.h"

#include <QFont>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QScreen>

#include <QtQml/qqmlextensionplugin.h>

#include "app/app_features.h"
#include "app/core/app_settings_controller.h"
#include "app/core/controller_registry.h"
#include "app/core/shared_dialogs.h"
#include "app/window_placement.h"
#include "data/offline_db.h"
#include "data/storage_service.h"
#include "ui/bundled_fonts.h"
#include "ui/qml_engine.h"

#include "feature_qml_plugins.h"  // generated: the features' modules

// The static QML modules every window of the application loads; the
// features' are imported by the generated header above.
Q_IMPORT_QML_PLUGIN(Sorvanta_CorePlugin)
Q_IMPORT_QML_PLUGIN(Sorvanta_UiPlugin)
Q_IMPORT_QML_PLUGIN(Sorvanta_AppPlugin)
Q_IMPORT_QML_PLUGIN(Sorvanta_ShellPlugin)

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

// The formatting singleton takes the store's currency and logo and the
// interface language from whoever holds them.
void followStoreAndLanguage(UiFormat& format, SessionController& session,
                            AppSettingsController& settings) {
  auto store = [&format, &session] {
    const std::optional<Store>& s = session.currentStore();
    format.setCurrency(s ? QString::fromStdString(s->currencyCode) : QString(),
                       s ? QString::fromStdString(s->currencySymbol) : QString());
    const QString logo = session.storeLogoPath();
    format.setStoreLogoUrl(logo.isEmpty() ? QUrl()
                                          : QUrl::fromLocalFile(StorageService::resolvePath(logo)));
  };
  store();
  format.setLocale(settings.locale());
  QObject::connect(&session, &SessionController::currentStoreChanged, &format, store);
  QObject::connect(&settings, &AppSettingsController::localeChanged, &format,
                   &UiFormat::setLocale);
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

AppShell::AppShell(SessionLookups sessionLookups, StartupSteps startupSteps)
    : settings_(registerSettings()),
      session_(registerSession(std::move(sessionLookups))),
      theme_(settings_),
      features_(std::make_unique<AppFeatures>(session_, &ControllerRegistry::instance(),
                                              &SharedDialogs::instance())),
      router_(appRoutes(*features_, std::move(startupSteps)), kStartRoute,
              &ControllerRegistry::instance()),
      format_(nullptr) {
  OfflineDB::setBoxNames(features_->boxes());
  Router::setInstance(&router_);
  QCoreApplication::installTranslator(&translator_);
  // Every qsTr() text is looked up again when the language changes.
  QObject::connect(settings_, &AppSettingsController::localeChanged, &engine_,
                   &QQmlEngine::retranslate);
  followStoreAndLanguage(format_, *session_, *settings_);
  prepareEngine(engine_);
}

AppShell::~AppShell() {
  QCoreApplication::removeTranslator(&translator_);
  if (Router::instance() == &router_) Router::setInstance(nullptr);
}

bool AppShell::load() {
  engine_.load(QUrl(QStringLiteral("qrc:/Sorvanta/App/Main.qml")));
  auto* window = qobject_cast<QQuickWindow*>(engine_.rootObjects().value(0));
  if (!window) return false;
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  const WindowPlacement place =
      placeWindow(screen ? screen->availableGeometry() : QRect(QPoint(), kPreferredWindowSize));
  window->setMinimumSize(place.minimum);
  window->setGeometry(place.geometry);
  if (place.maximized) {
    window->showMaximized();
  } else {
    window->show();
  }
  return true;
}

}  // namespace sorvanta
