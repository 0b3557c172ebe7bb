#include "app/startup_controller.h"

#include <QDebug>
#include <QPointer>
#include <QTimer>

#include <QCoroTimer>
#include <chrono>
#include <exception>
#include <memory>

#include "app/core/controller_registry.h"
#include "app/core/router.h"
#include "app/core/ui_text.h"
#include "app/shell_log.h"
#include "lan/lan_service.h"
#include "app/core/session_controller.h"
#include "app/core/notification_center.h"

namespace sorvanta {
namespace {

QCoro::Task<void> waitOneSecond() {
  QTimer timer;
  timer.setSingleShot(true);
  timer.start(std::chrono::seconds(1));
  co_await timer;
}

QCoro::Task<void> noLanRole() { co_return; }
QCoro::Task<void> nothingToOpen() { co_return; }

StartupSteps withDefaults(StartupSteps steps) {
  if (!steps.wait) steps.wait = waitOneSecond;
  if (!steps.loadLanConfig) steps.loadLanConfig = [] { LanService::loadConfig(); };
  if (!steps.startLanRole) steps.startLanRole = noLanRole;
  if (!steps.openData) steps.openData = nothingToOpen;
  if (!steps.startRouteShown) steps.startRouteShown = [] {};
  return steps;
}

}  // namespace

StartupController::StartupController(SessionController* session, StartupSteps steps,
                                     QObject* parent)
    : Controller(parent), session_(session), steps_(withDefaults(std::move(steps))) {}

void StartupController::onStart() { decideStartRoute(); }

QCoro::Task<void> StartupController::decideStartRoute() {
  QPointer<StartupController> self(this);
  auto gone = [&] { return !self || stopped_; };

  // The minimum time runs while the data opens (tasks start at once).
  QCoro::Task<void> waiting = steps_.wait();
  co_await steps_.openData();
  co_await std::move(waiting);
  if (gone()) co_return;
  try {
    steps_.loadLanConfig();
  } catch (const std::exception& e) {
    qCDebug(lcShell).noquote() << "StartupController: LAN configuration unreadable:" << e.what();
    showNotification(SnackType::error, uiText(QStringLiteral("common.error_occurred")));
    co_return;
  }
  co_await steps_.startLanRole();
  if (gone()) co_return;

  try {
    co_await session_->loadStore();
  } catch (const std::exception& e) {
    qCDebug(lcShell).noquote() << "StartupController: store unreadable:" << e.what();
    if (!gone()) showNotification(SnackType::error, uiText(QStringLiteral("common.error_occurred")));
    co_return;
  }
  if (gone()) co_return;
  if (Router* router = Router::instance()) {
    if (router->replaceAll(session_->currentStore() ? QStringLiteral("/login")
                                                    : QStringLiteral("/setup"))) {
      steps_.startRouteShown();
    }
  }
}

}  // namespace sorvanta
