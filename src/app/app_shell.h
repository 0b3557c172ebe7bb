// The root application: the window with its routes, themes and
// translations, and the process-wide objects it shows. main() and the
// developers' visual check build it the same way.
#ifndef SORVANTA_APP_APP_SHELL_H_
#define SORVANTA_APP_APP_SHELL_H_

#include <QQmlApplicationEngine>

#include <memory>

#include "app/app_features.h"
#include "app/core/app_theme.h"
#include "app/core/router.h"
#include "app/core/session_controller.h"
#include "app/core/ui_text.h"
#include "app/startup_controller.h"
#include "ui/ui_format.h"

class QGuiApplication;

namespace sorvanta {

class AppSettingsController;

// Names the application (for its preferences), picks the Controls style
// and loads the bundled fonts. Call once, right after the QGuiApplication
// is made and before anything reads preferences.
void prepareApplication(QGuiApplication& app);

class AppShell {
 public:
  // Registers the app settings controller (its start hook restores the
  // saved theme and language) and the session controller over
  // `sessionLookups`, both permanent, unless they are registered already;
  // then makes the features (AppFeatures), hands their boxes to the data
  // layer and builds the route table, whose start route runs
  // `startupSteps`. The formatting singleton follows the session's store
  // and the interface language.
  explicit AppShell(SessionLookups sessionLookups = {}, StartupSteps startupSteps = {});
  ~AppShell();
  AppShell(const AppShell&) = delete;
  AppShell& operator=(const AppShell&) = delete;

  // Loads the root window, which attaches the navigator and shows "/", and
  // shows it at a size that fits the screen (see window_placement.h).
  bool load();

  QQmlApplicationEngine& engine() { return engine_; }
  Router& router() { return router_; }
  AppSettingsController& settings() { return *settings_; }
  SessionController& session() { return *session_; }
  const AppFeatures& features() const { return *features_; }

 private:
  AppSettingsController* settings_;
  SessionController* session_;
  AppTranslator translator_;
  AppTheme theme_;
  std::unique_ptr<AppFeatures> features_;
  Router router_;
  UiFormat format_;
  QQmlApplicationEngine engine_;
};

}  // namespace sorvanta

#endif  // SORVANTA_APP_APP_SHELL_H_
