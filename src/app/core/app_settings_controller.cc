#include "app/core/app_settings_controller.h"

#include <QDebug>
#include <QGuiApplication>
#include <QPalette>
#include <QSettings>

#include "app/core/core_log.h"

namespace sorvanta {
namespace {

AppSettingsController* g_settings = nullptr;

const QString kThemeModeKey = QStringLiteral("theme_mode");
const QString kLocaleKey = QStringLiteral("locale");

// The user preferences of this PC: QSettings under the application's
// organisation and name (a file under XDG_CONFIG_HOME on Linux, the
// registry on Windows).
bool checkStore(const QSettings& settings, const char* operation) {
  if (settings.status() == QSettings::NoError) return true;
  qCDebug(lcCore).noquote() << "AppSettingsController." << operation
                     << "-> error: preference store status" << settings.status();
  return false;
}

}  // namespace

AppSettingsController::AppSettingsController(std::function<bool()> platformIsDark,
                                             QObject* parent)
    : Controller(parent), platformIsDark_(std::move(platformIsDark)) {
  if (!platformIsDark_) platformIsDark_ = &AppSettingsController::platformIsDark;
  g_settings = this;
}

AppSettingsController::~AppSettingsController() {
  if (g_settings == this) g_settings = nullptr;
}

AppSettingsController* AppSettingsController::instance() { return g_settings; }

void AppSettingsController::setDarkMode(bool dark) {
  if (dark == isDarkMode_) return;
  isDarkMode_ = dark;
  emit isDarkModeChanged(dark);
}

void AppSettingsController::setLocale(const QString& languageCode) {
  if (languageCode == locale_) return;
  locale_ = languageCode;
  emit localeChanged(languageCode);
}

void AppSettingsController::onStart() {
  // The observers go in first so that a restored value that differs from
  // the start value is applied and written back like any other change.
  connect(this, &AppSettingsController::localeChanged, this,
          &AppSettingsController::onLocaleChanged);
  connect(this, &AppSettingsController::isDarkModeChanged, this,
          &AppSettingsController::onDarkModeChanged);
  restoreTheme();
  restoreLocale();
}

void AppSettingsController::restoreTheme() {
  QSettings settings;
  if (!checkStore(settings, "restoreTheme()")) return;
  const QVariant saved = settings.value(kThemeModeKey);
  setDarkMode(saved.isValid() ? saved.toBool() : platformIsDark_());
}

void AppSettingsController::restoreLocale() {
  QSettings settings;
  if (!checkStore(settings, "restoreLocale()")) return;
  const QVariant saved = settings.value(kLocaleKey);
  if (saved.isValid() && !saved.toString().isEmpty()) setLocale(saved.toString());
}

bool AppSettingsController::platformIsDark() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  const QPalette palette = QGuiApplication::palette();
  return palette.color(QPalette::Window).lightness() <
         palette.color(QPalette::WindowText).lightness();
}

void AppSettingsController::onDarkModeChanged(bool dark) {
  // The window follows isDarkMode through its binding; the platform has no
  // system bars to restyle on the desktop.
  saveThemeMode(dark);
}

void AppSettingsController::onLocaleChanged(const QString& languageCode) {
  // Every text is looked up again by whoever listens to localeChanged (the
  // translator of the QML engine, see AppTranslator).
  saveLocale(languageCode);
}

void AppSettingsController::saveThemeMode(bool dark) {
  QSettings settings;
  settings.setValue(kThemeModeKey, dark);
  settings.sync();
  checkStore(settings, "saveThemeMode()");
}

void AppSettingsController::saveLocale(const QString& languageCode) {
  QSettings settings;
  settings.setValue(kLocaleKey, languageCode);
  settings.sync();
  checkStore(settings, "saveLocale()");
}

}  // namespace sorvanta
