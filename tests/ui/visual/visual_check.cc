// A developer's tool: renders routes of the application, or the gallery of
// shared parts, to PNG files in the light and the dark theme. Run it under
// Xvfb with the xcb platform so that Material's shadows are drawn:
//
//   xvfb-run -a -s '-screen 0 1280x800x24' env QT_QPA_PLATFORM=xcb
//     build/tests/ui/visual_check --out /tmp/shots --gallery --route /
//
// (one command line).
//
// Options: --out DIR (default "."), --gallery, --route NAME (repeatable),
// --notify (a notification on screen), --confirm (the confirmation dialog
// open), --lang pt|en (default pt). Files: <name>-light.png, <name>-dark.png.
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>

#include <QCoroTask>
#include <cstdio>

#include "app/core/app_settings_controller.h"
#include "app/app_shell.h"
#include "app/core/confirm_dialog_service.h"
#include "app/core/notification_center.h"

namespace {

using namespace sorvanta;

void settle(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

QCoro::Task<void> askQuestion() {
  co_await showConfirmDialog(uiText(QStringLiteral("auth.logout")),
                             uiText(QStringLiteral("auth.logout_confirm")),
                             uiText(QStringLiteral("auth.logout")), QStringLiteral("\ue002"),
                             QColor(0xF4, 0x43, 0x36));
}

Store fixtureStore() {
  Store store;
  store.id = "fixture";
  store.name = "Corner Shop";
  store.currencyCode = "BRL";
  store.currencySymbol = "R$";
  store.countryCode = "BR";
  return store;
}

bool grab(QQmlApplicationEngine& engine, const QString& file) {
  auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
  if (!window) {
    std::fprintf(stderr, "visual_check: no window\n");
    return false;
  }
  const QImage image = window->grabWindow();
  if (image.isNull() || !image.save(file)) {
    std::fprintf(stderr, "visual_check: cannot write %s\n", qPrintable(file));
    return false;
  }
  std::printf("%s\n", qPrintable(file));
  return true;
}

QString fileNameOf(const QString& route) {
  QString name = route == QLatin1String("/") ? QStringLiteral("start") : route.mid(1);
  return QStringLiteral("route-") + name.replace(QLatin1Char('/'), QLatin1Char('-'));
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addOption({QStringLiteral("out"), QStringLiteral("Folder of the PNGs."),
                    QStringLiteral("dir"), QStringLiteral(".")});
  parser.addOption({QStringLiteral("route"), QStringLiteral("A route to render."),
                    QStringLiteral("name")});
  parser.addOption({QStringLiteral("gallery"), QStringLiteral("Render the shared parts.")});
  parser.addOption({QStringLiteral("notify"), QStringLiteral("Show a notification.")});
  parser.addOption({QStringLiteral("confirm"), QStringLiteral("Open the confirmation dialog.")});
  parser.addOption({QStringLiteral("lang"), QStringLiteral("Interface language."),
                    QStringLiteral("code"), QStringLiteral("pt")});
  parser.process(app);

  prepareApplication(app);
  // The developer's own preferences stay untouched.
  QTemporaryDir prefs;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, prefs.path());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, prefs.path());

  AppShell shell;
  shell.settings().setLocale(parser.value(QStringLiteral("lang")));
  shell.session().setStore(fixtureStore());
  const QDir out(parser.value(QStringLiteral("out")));
  QDir().mkpath(out.path());

  // The snackbar and the dialog stay on screen for the grabs.
  NotificationCenter::instance().setTiming(0, 3600 * 1000);
  if (parser.isSet(QStringLiteral("notify"))) {
    showNotification(SnackType::success, QStringLiteral("Product saved"));
  }
  if (parser.isSet(QStringLiteral("confirm"))) askQuestion();

  bool ok = true;
  const QStringList routes = parser.values(QStringLiteral("route"));
  if (!routes.isEmpty()) {
    if (!shell.load()) return 1;
    for (const QString& route : routes) {
      for (const bool dark : {false, true}) {
        shell.settings().setDarkMode(dark);
        if (!shell.router().replaceAll(route)) {
          std::fprintf(stderr, "visual_check: no route %s\n", qPrintable(route));
          return 1;
        }
        settle(700);
        ok &= grab(shell.engine(), out.filePath(fileNameOf(route) +
                                                (dark ? "-dark.png" : "-light.png")));
      }
    }
  }
  if (parser.isSet(QStringLiteral("gallery"))) {
    QQmlApplicationEngine& engine = shell.engine();
    for (QObject* root : engine.rootObjects()) root->deleteLater();
    settle(50);
    engine.load(QUrl(QStringLiteral("qrc:/visual/Gallery.qml")));
    const int index = engine.rootObjects().size() - 1;
    if (index < 0) return 1;
    for (const bool dark : {false, true}) {
      shell.settings().setDarkMode(dark);
      settle(700);
      auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(index));
      const QImage image = window ? window->grabWindow() : QImage();
      const QString file = out.filePath(dark ? "gallery-dark.png" : "gallery-light.png");
      if (image.isNull() || !image.save(file)) {
        ok = false;
      } else {
        std::printf("%s\n", qPrintable(file));
      }
    }
  }
  return ok ? 0 : 1;
}
