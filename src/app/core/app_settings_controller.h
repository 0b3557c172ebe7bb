// The two settings that belong to this PC rather than to the store: the
// dark theme and the interface language. Both are restored from the user
// preferences ("theme_mode", "locale") when the controller starts, applied
// to the running application through their change signals, and written
// back on every change made after the start hook.
#ifndef SORVANTA_APP_CORE_APP_SETTINGS_CONTROLLER_H_
#define SORVANTA_APP_CORE_APP_SETTINGS_CONTROLLER_H_

#include <QString>

#include <functional>

#include "app/core/controller.h"
#include "app/core/qml_singleton.h"

namespace sorvanta {

class AppSettingsController : public sorvanta::Controller {
  Q_OBJECT
  QML_NAMED_ELEMENT(AppSettings)
  QML_SINGLETON
  Q_PROPERTY(bool isDarkMode READ isDarkMode WRITE setDarkMode NOTIFY isDarkModeChanged)
  Q_PROPERTY(QString locale READ locale WRITE setLocale NOTIFY localeChanged)

 public:
  // `platformIsDark` tells whether the platform's colour scheme is dark;
  // it decides the theme while "theme_mode" has never been saved. The
  // default asks the running interface (false when there is none).
  explicit AppSettingsController(std::function<bool()> platformIsDark = {},
                                 QObject* parent = nullptr);
  ~AppSettingsController() override;

  // The registered instance, or nullptr before main has registered one.
  static AppSettingsController* instance();
  // QML's view of the one instance (see qml_singleton.h).
  static AppSettingsController* create(QQmlEngine*, QJSEngine*) { return qmlSingletonInstance(instance()); }

  bool isDarkMode() const { return isDarkMode_; }
  // The bare language code of the interface: "pt" (the default) or "en".
  const QString& locale() const { return locale_; }

  // Setting a value equal to the current one notifies nobody.
  void setDarkMode(bool dark);
  void setLocale(const QString& languageCode);

  // Restores both settings and, from then on, saves every change.
  void onStart() override;

  // Reads "theme_mode" (absent: the platform decides) into isDarkMode.
  void restoreTheme();
  // Reads "locale" into locale(); absent leaves the current language.
  void restoreLocale();

  // True when the running interface reports a dark palette.
  static bool platformIsDark();

 signals:
  void isDarkModeChanged(bool dark);
  void localeChanged(const QString& languageCode);

 private:
  void onDarkModeChanged(bool dark);
  void onLocaleChanged(const QString& languageCode);
  static void saveThemeMode(bool dark);
  static void saveLocale(const QString& languageCode);

  std::function<bool()> platformIsDark_;
  bool isDarkMode_ = false;
  QString locale_ = QStringLiteral("pt");
};

}  // namespace sorvanta

#endif  // SORVANTA_APP_CORE_APP_SETTINGS_CONTROLLER_H_
