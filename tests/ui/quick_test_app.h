// What every Qt Quick test program of the project prepares before its QML
// runs: the Material style, the bundled fonts, English texts, and the
// process-wide objects that the Sorvanta.Core and Sorvanta.Ui singletons
// hand to QML (settings in the light theme, theme, an empty session,
// formatting). Call from the setup's applicationAvailable(); the objects
// live as long as `owner`.
#ifndef SORVANTA_TESTS_UI_QUICK_TEST_APP_H_
#define SORVANTA_TESTS_UI_QUICK_TEST_APP_H_

#include <QCoreApplication>
#include <QQuickStyle>

#include "app/core/app_settings_controller.h"
#include "app/core/app_theme.h"
#include "app/core/session_controller.h"
#include "app/core/ui_text.h"
#include "ui/bundled_fonts.h"
#include "ui/ui_format.h"

namespace sorvanta::testing {

inline void prepareQuickTestApp(QObject* owner) {
  QQuickStyle::setStyle(QStringLiteral("Material"));
  loadBundledFonts();
  auto* settings = new AppSettingsController([] { return false; }, owner);
  settings->setLocale(QStringLiteral("en"));
  new AppTheme(settings, owner);
  new SessionController({}, owner);
  auto* format = new UiFormat(owner);
  format->setLocale(QStringLiteral("en"));
  QCoreApplication::installTranslator(new AppTranslator(owner));
}

}  // namespace sorvanta::testing

#endif  // SORVANTA_TESTS_UI_QUICK_TEST_APP_H_
