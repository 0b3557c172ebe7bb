// JourneyApp: the application one journey drives. It gives the process a
// fresh HOME, opens the data layer there and holds the shell and its
// window, with the waits, screenshots and sign-in every journey needs. A
// journey's harness derives from it and saves its own records.
#ifndef SORVANTA_TESTS_APP_JOURNEY_JOURNEY_APP_H_
#define SORVANTA_TESTS_APP_JOURNEY_JOURNEY_APP_H_

#include <gtest/gtest.h>

#include <QCoroTask>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>

#include "app/app_shell.h"
#include "app/core/confirm_dialog_service.h"
#include "app/core/notification_center.h"
#include "app/data_wiring.h"
#include "app/journey/journey_window.h"
#include "data/offline_db.h"

namespace sorvanta::testing {

class JourneyApp {
 public:
  // `waitMs` bounds every wait; `settleMs` is the pause before each
  // screenshot. Precondition: no other QGuiApplication in the process.
  JourneyApp(int waitMs, int settleMs)
      : home_(std::make_unique<QTemporaryDir>()),
        app_(makeJourneyApp(home_->path())),
        shell_(std::make_unique<AppShell>(dataSessionLookups())),
        window_(*shell_, waitMs, settleMs),
        waitMs_(waitMs) {
    QCoro::waitFor(OfflineDB::init());
  }
  JourneyApp(const JourneyApp&) = delete;
  JourneyApp& operator=(const JourneyApp&) = delete;
  virtual ~JourneyApp() = default;

  AppShell& shell() { return *shell_; }
  JourneyWindow& window() { return window_; }
  QGuiApplication* app() const { return app_; }
  QString home() const { return home_->path(); }

  QQuickItem* find(const char* name, QObject* in = nullptr) { return window_.find(name, in); }
  void click(const char* name, QObject* in = nullptr) { window_.click(name, in); }

  // Waits until an item of that name is on screen (or, with `shown`
  // false, until none is).
  bool waitShown(const char* name, bool shown = true) {
    return QTest::qWaitFor(
        [&] {
          QQuickItem* item = find(name);
          return (item && item->isVisible()) == shown;
        },
        waitMs_);
  }

  // Screenshots <name>_<width>x<height>_<theme>.png in both themes at a
  // small and a shop's screen size, when SORVANTA_SHOTS_DIR is set; the
  // window is left at the shop's size.
  void shoot(const char* name) {
    if (qEnvironmentVariableIsEmpty("SORVANTA_SHOTS_DIR")) return;
    for (const QSize size : {QSize(1024, 700), QSize(1366, 768)}) {
      resize(size);
      window_.shoot(QStringLiteral("%1_%2x%3")
                        .arg(QLatin1String(name))
                        .arg(size.width())
                        .arg(size.height())
                        .toUtf8()
                        .constData());
    }
  }

  // Resizes the window and waits until its content has taken the size.
  void resize(QSize size) {
    QQuickWindow* w = window_.window();
    w->resize(size);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return w->size() == size && w->contentItem()->size() == QSizeF(size); }, waitMs_))
        << size.width() << "x" << size.height();
  }

  // Signs in with `pin` from the sign-in page, opening the window first if
  // it is not open yet, and sets the window to a shop's screen size.
  void signIn(const char* pin) {
    if (!window_.window() || shell_->router().currentRoute() != QLatin1String("/login"))
      window_.start();
    ASSERT_TRUE(window_.waitForRoute("/login"));
    ASSERT_TRUE(waitShown("pinLoginPage"));
    for (const char* d = pin; *d; ++d) click((std::string("key_") + *d).c_str());
    ASSERT_TRUE(window_.waitForRoute("/home"));
    ASSERT_TRUE(waitShown("mainLayout"));
    // A shop's screen, not the small offscreen one the shell fits to.
    window_.window()->showNormal();
    resize(QSize(1366, 768));
  }

  // Opens the page of the sidebar entry labelled `navLabel` ("nav.sales")
  // and waits for the item `page` to show.
  void open(const char* navLabel, const char* page) {
    click(navEntry(*shell_, navLabel).constData());
    ASSERT_TRUE(waitShown(page)) << page;
  }

  // Logs out through the sidebar's button and its confirmation, once no
  // notification floats over the bottom of the window.
  void logOut() {
    ASSERT_TRUE(QTest::qWaitFor([] { return !NotificationCenter::instance().active(); }, 4 * waitMs_));
    click("logoutButton");
    ASSERT_TRUE(QTest::qWaitFor([] { return ConfirmDialogService::instance().open(); }, waitMs_));
    click("confirmAccept");
    ASSERT_TRUE(window_.waitForRoute("/login"));
  }

  // The window and the shell go; call at the end of the process, before
  // its static objects (the controller registry among them) go.
  void close() {
    window_.forget();
    shell_.reset();
  }

 private:
  std::unique_ptr<QTemporaryDir> home_;
  QGuiApplication* app_;
  std::unique_ptr<AppShell> shell_;
  JourneyWindow window_;
  int waitMs_;
};

}  // namespace sorvanta::testing

#endif  // SORVANTA_TESTS_APP_JOURNEY_JOURNEY_APP_H_
