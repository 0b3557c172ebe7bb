// The application from its start to the dashboard after the owner signs in,
// on shops of 100,000 and 500,000 sales (bench/shop, make_shop_data), each
// start in a fresh process: the shell is made and started as the
// application's main() does (offscreen), the boxes opened behind the
// splash in the same order; once the PIN page shows, the owner's PIN is
// pressed on its keypad, and the run ends when the dashboard has loaded its
// figures. Reported: the PIN page's time since the process started (the
// splash's one-second minimum included), the time from the first key press
// of the PIN to the dashboard's figures, and the process's peak memory then.
//
//   cmake --build build-bench -j4 --target signin_bench make_shop_data
//   make_shop_data <home>/Documents --sales 500000   (once per shop)
//   SHOP_HOMES=<100k home>,<500k home> build-bench/bench/app/signin_bench
//
// Three rounds, the shops taking turns; medians. Every box file is read
// once before each round, so that they are in the page cache, as on a PC
// that starts the application again.
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickWindow>
#include <QTest>

#include <QCoroSignal>
#include <QCoroTask>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/app_shell.h"
#include "app/core/controller_registry.h"
#include "app/data_wiring.h"
#include "child_output.h"
#include "app/journey/journey_window.h"
#include "app/lan_wiring.h"
#include "data/box_names.h"
#include "data/offline_db.h"
#include "reports/dashboard_controller.h"
#include "store/mapping_guard.h"
#include "store/vorn.h"

namespace {

using namespace sorvanta;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

QElapsedTimer g_clock;

long peakKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

QCoro::Task<void> frameDrawn(QPointer<QQuickWindow> window) {
  if (!window) co_return;
  co_await qCoro(window.data(), &QQuickWindow::frameSwapped, 500ms);
}

QQuickWindow* rootWindow(AppShell& shell) {
  return qobject_cast<QQuickWindow*>(shell.engine().rootObjects().value(0));
}

// As main() opens the data: the boxes of the sign-in once the splash is
// drawn, the others once the first page is.
const std::vector<std::string>& boxesForSignIn() {
  static const std::vector<std::string> names = {boxes::kStore, boxes::kUsers};
  return names;
}

QCoro::Task<void> openDataForSignIn(AppShell& shell) {
  co_await frameDrawn(rootWindow(shell));
  co_await OfflineDB::init(boxesForSignIn());
}

QCoro::Task<void> openTheOtherBoxes(AppShell& shell) {
  co_await frameDrawn(rootWindow(shell));
  co_await OfflineDB::openRemaining();
}

int child(const std::string& home) {
  g_clock.start();
  vorn::prepareProcessSignals();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication* app = sorvanta::testing::makeJourneyApp(QString::fromStdString(home));
  (void)app;
  AppShell* shellRef = nullptr;
  bool othersStarted = false;
  StartupSteps steps = connectShellToLan();
  steps.openData = [&shellRef]() { return openDataForSignIn(*shellRef); };
  steps.startRouteShown = [&shellRef, &othersStarted] {
    if (othersStarted) return;
    othersStarted = true;
    openTheOtherBoxes(*shellRef);
  };
  AppShell shell(dataSessionLookups(), std::move(steps));
  shellRef = &shell;
  sorvanta::testing::JourneyWindow window(shell, 60000, 0);
  window.start();
  const auto shown = [&](const char* name) {
    QQuickItem* item = window.find(name);
    return item && item->isVisible();
  };
  if (!window.waitForRoute("/login") || !QTest::qWaitFor([&] { return shown("pinLoginPage"); }, 60000)) {
    std::fprintf(stderr, "the PIN page did not show\n");
    return 1;
  }
  const double pinPage = static_cast<double>(g_clock.nsecsElapsed()) / 1e9;
  // The sign-in and the dashboard's load may run within the last press's
  // events: the time counts from the first press.
  const qint64 pressed = g_clock.nsecsElapsed();
  for (const char* key : {"key_1", "key_2", "key_3", "key_4"}) window.click(key);
  const bool loaded = QTest::qWaitFor(
      [&] {
        auto* dashboard = ControllerRegistry::instance().find<DashboardController>();
        return shown("dashboardPage") && dashboard && !dashboard->loading() && dashboard->productCount() > 0;
      },
      60000);
  if (!loaded) {
    std::fprintf(stderr, "the dashboard did not load\n");
    return 1;
  }
  const double toDashboard = static_cast<double>(g_clock.nsecsElapsed() - pressed) / 1e9;
  std::printf("%.6f %.6f %.6f %ld\n", pinPage, toDashboard, static_cast<double>(g_clock.nsecsElapsed()) / 1e9,
              peakKb());
  std::fflush(stdout);
  // Untimed: the boxes close, keeping their keys for the next start, and
  // the process goes without tearing the window down.
  vorn::Vorn::instance().close();
  std::_Exit(0);
}

struct Run {
  double pinPage = 0, toDashboard = 0, total = 0, peakMb = 0;
};

Run runChild(const std::string& home) {
  const std::string text = ::bench::childOutput("signin_bench", {"--child", home});
  Run run;
  long kb = 0;
  if (std::sscanf(text.c_str(), "%lf %lf %lf %ld", &run.pinPage, &run.toDashboard, &run.total, &kb) != 4) {
    throw std::runtime_error("child failed on " + home);
  }
  run.peakMb = static_cast<double>(kb) / 1024;
  return run;
}

void readBoxFiles(const std::string& home) {
  std::vector<char> buffer(size_t{4} << 20);
  for (const auto& entry : fs::directory_iterator(home + "/Documents/Sorvanta/database/vorn")) {
    std::ifstream in(entry.path(), std::ios::binary);
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()))) {
    }
  }
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--child") return child(argv[2]);
  const char* given = std::getenv("SHOP_HOMES");
  if (given == nullptr || *given == '\0') {
    std::fprintf(stderr, "SHOP_HOMES=<home>,<home> names the shops (make_shop_data <home>/Documents)\n");
    return 2;
  }
  std::vector<std::string> homes;
  std::stringstream in(given);
  for (std::string part; std::getline(in, part, ',');) homes.push_back(part);
  // One start first, untimed, on each shop: its key snapshots are then in
  // the form the store writes now.
  for (const std::string& home : homes) runChild(home);
  std::map<size_t, std::vector<Run>> runs;
  for (int round = 0; round < 3; ++round) {
    for (size_t i = 0; i < homes.size(); ++i) {
      const size_t s = (round % 2 == 0) ? i : homes.size() - 1 - i;
      readBoxFiles(homes[s]);
      runs[s].push_back(runChild(homes[s]));
    }
  }
  std::printf("| Shop | PIN page after the start | PIN pressed to the dashboard's figures | Start to the dashboard | Peak RSS |\n"
              "|---|---|---|---|---|\n");
  for (size_t s = 0; s < homes.size(); ++s) {
    const auto pick = [&](auto field) {
      std::vector<double> v;
      for (const Run& r : runs[s]) v.push_back(field(r));
      return median(v);
    };
    std::printf("| %s | %.3f s | %.1f ms | %.3f s | %.0f MB |\n", homes[s].c_str(),
                pick([](const Run& r) { return r.pinPage; }), pick([](const Run& r) { return r.toDashboard; }) * 1e3,
                pick([](const Run& r) { return r.total; }), pick([](const Run& r) { return r.peakMb; }));
  }
  return 0;
}
