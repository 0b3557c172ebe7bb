// Sorvanta's entry: prepares the process-wide services in order, shows the
// root window with its splash at once, and opens the data behind it: first
// the boxes the start and the sign-in read ("store", "users"), the others
// once the first page after the splash is on screen.
#include <QDebug>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickWindow>

#include <QCoroSignal>
#include <QCoroTask>
#include <chrono>
#include <string>
#include <vector>

#include "app/app_shell.h"
#include "app/data_wiring.h"
#include "app/lan_wiring.h"
#include "data/box_names.h"
#include "data/offline_db.h"
#include "store/mapping_guard.h"

namespace {

using namespace std::chrono_literals;

QElapsedTimer g_clock;

// The start-up's milestones in the log, with the time since the start.
void logMilestone(const char* what) {
  qDebug().noquote() << "Start-up:" << what << "after" << g_clock.elapsed() << "ms";
}

const std::vector<std::string>& boxesForSignIn() {
  static const std::vector<std::string> names = {sorvanta::boxes::kStore, sorvanta::boxes::kUsers};
  return names;
}

QQuickWindow* rootWindow(sorvanta::AppShell& shell) {
  return qobject_cast<QQuickWindow*>(shell.engine().rootObjects().value(0));
}

// Waits until the window has drawn a frame (at most half a second: a
// hidden window draws none).
QCoro::Task<void> frameDrawn(QPointer<QQuickWindow> window) {
  if (!window) co_return;
  co_await qCoro(window.data(), &QQuickWindow::frameSwapped, 500ms);
}

// The boxes the start route and the sign-in read, opened once the splash
// shows; later runs of the start routine find them open.
QCoro::Task<void> openDataForSignIn(sorvanta::AppShell& shell) {
  static bool opened = false;
  if (opened) co_return;
  opened = true;
  co_await frameDrawn(rootWindow(shell));
  logMilestone("splash shown");
  co_await sorvanta::OfflineDB::init(boxesForSignIn());
  logMilestone("boxes for sign-in open");
}

// The other boxes, once the first page after the splash is drawn.
QCoro::Task<void> openTheOtherBoxes(sorvanta::AppShell& shell) {
  static bool started = false;
  if (started) co_return;
  started = true;
  co_await frameDrawn(rootWindow(shell));
  logMilestone("first page shown");
  co_await sorvanta::OfflineDB::openRemaining();
  logMilestone("every box open");
}

}  // namespace

int main(int argc, char** argv) {
  g_clock.start();
  // Before any file is written: a write past the file-size limit fails
  // (EFBIG) instead of ending the process, and a read of a box file that
  // another program cut short fails as a box error.
  vorn::prepareProcessSignals();
  QGuiApplication app(argc, argv);
  sorvanta::prepareApplication(app);

  // App settings first: its start hook restores the theme and language.
  // The start route opens the data (failures are logged and start-up goes
  // on) while its splash shows.
  sorvanta::AppShell* shellRef = nullptr;
  sorvanta::StartupSteps steps = sorvanta::connectShellToLan();
  steps.openData = [&shellRef]() { return openDataForSignIn(*shellRef); };
  steps.startRouteShown = [&shellRef] { openTheOtherBoxes(*shellRef); };
  sorvanta::AppShell shell(sorvanta::dataSessionLookups(), std::move(steps));
  shellRef = &shell;

  if (!shell.load()) return 1;
  return QGuiApplication::exec();
}
