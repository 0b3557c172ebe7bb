// The root window as the run command opens it: on the start route, titled
// "Sorvanta", following the dark-mode flag and the interface language.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>

#include "app/core/app_settings_controller.h"
#include "app/app_shell.h"
#include "app/qt_app.h"
#include "i18n/translate.h"

namespace sorvanta {
namespace {

QGuiApplication& guiApp() {
  static int argc = 1;
  static char name[] = "app_window_test";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  return *app;
}

// The item of that name in the visual tree under `item`, or null.
QQuickItem* findItem(QQuickItem* item, const QString& name) {
  if (item->objectName() == name) return item;
  for (QQuickItem* child : item->childItems()) {
    if (QQuickItem* found = findItem(child, name)) return found;
  }
  return nullptr;
}

// Whether some visible item under `item` shows `text`.
bool showsText(QQuickItem* item, const QString& text) {
  if (!item->isVisible()) return false;
  if (item->property("text").toString() == text) return true;
  for (QQuickItem* child : item->childItems()) {
    if (showsText(child, text)) return true;
  }
  return false;
}
bool showsText(QQuickWindow* window, const QString& text) {
  return showsText(window->contentItem(), text);
}

TEST(AppWindow, OpensOnTheStartRouteAndFollowsThemeAndLanguage) {
  QGuiApplication& app = guiApp();
  QTemporaryDir prefs;
  prepareApplication(app);
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, prefs.path());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, prefs.path());

  AppShell shell;
  ASSERT_TRUE(shell.load());
  auto* window = qobject_cast<QQuickWindow*>(shell.engine().rootObjects().value(0));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->title(), "Sorvanta");
  EXPECT_TRUE(shell.router().hasNavigator());
  EXPECT_EQ(shell.router().currentRoute(), "/");
  EXPECT_NE(findItem(window->contentItem(), "splashPage"), nullptr);

  // A route opened on top: its page shows, the one below stays built but
  // hidden until every route is replaced.
  ASSERT_TRUE(shell.router().push(QStringLiteral("/server-setup")));
  QQuickItem* lanPage = findItem(window->contentItem(), "lanSetupPage");
  QQuickItem* splash = findItem(window->contentItem(), "splashPage");
  ASSERT_NE(lanPage, nullptr);
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(lanPage->isVisible());
  EXPECT_FALSE(splash->isVisible());
  ASSERT_TRUE(shell.router().replaceAll(QStringLiteral("/")));
  EXPECT_EQ(findItem(window->contentItem(), "lanSetupPage"), nullptr);
  EXPECT_NE(findItem(window->contentItem(), "splashPage"), nullptr);

  // Portuguese by default; English as soon as the language changes.
  const QString key = QStringLiteral("app.short_description");
  EXPECT_TRUE(showsText(window, translate(key, "pt")));
  shell.settings().setLocale(QStringLiteral("en"));
  EXPECT_TRUE(showsText(window, translate(key, "en")));
  EXPECT_NE(translate(key, "en"), translate(key, "pt"));

  EXPECT_EQ(window->color(), QColor(0xEE, 0xEE, 0xEE));
  shell.settings().setDarkMode(true);
  EXPECT_EQ(window->color(), QColor(0x13, 0x1F, 0x36));
  EXPECT_TRUE(QSettings().value("theme_mode").toBool());
  EXPECT_EQ(QSettings().value("locale").toString(), "en");
}

}  // namespace
}  // namespace sorvanta
