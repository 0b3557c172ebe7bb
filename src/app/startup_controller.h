// StartupController: the splash page's controller. Its start hook starts
// decideStartRoute(), which opens the data sign-in needs while it waits one
// second, loads the LAN configuration,
// starts the LAN role, loads the store into the session and replaces every
// route with "/setup" (no store yet) or "/login".
//
// The controller belongs to the route "/": when that route is replaced
// while the routine waits (the LAN role sends a client that cannot reach
// its server to "/server-setup"), the routine stops at its next step and
// moves nowhere. A failure to read the LAN configuration or the store ends
// the routine on the splash page, logged and reported as
// "common.error_occurred", so the window never stays silently stuck.
#ifndef SORVANTA_APP_STARTUP_CONTROLLER_H_
#define SORVANTA_APP_STARTUP_CONTROLLER_H_

#include <QCoroTask>
#include <functional>
#include <QtQmlIntegration/qqmlintegration.h>

#include "app/core/controller.h"
#include "app/core/session_controller.h"

namespace sorvanta {

// The steps of the start routine that reach outside the shell.
struct StartupSteps {
  // The splash's minimum time (one second); runs alongside openData.
  std::function<QCoro::Task<void>()> wait;
  // Opens what the rest of the routine and the sign-in read (the data
  // folder, the boxes "store" and "users") while the splash shows; a later
  // run finds it open. Never throws.
  std::function<QCoro::Task<void>()> openData;
  // Told once the routine has shown "/setup" or "/login" (the other boxes
  // may be opened from then on).
  std::function<void()> startRouteShown;
  // LanService::loadConfig; throws when the stored configuration is broken.
  std::function<void()> loadLanConfig;
  // Starts the LAN role of the loaded configuration; never throws. It may
  // replace every route (an unreachable server).
  std::function<QCoro::Task<void>()> startLanRole;
};

class StartupController : public sorvanta::Controller {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("registered by the route /")

 public:
  // Each empty step falls back to its default: one second,
  // LanService::loadConfig, and no LAN role.
  StartupController(SessionController* session, StartupSteps steps, QObject* parent = nullptr);

  void onStart() override;
  void onStop() override { stopped_ = true; }

  QCoro::Task<void> decideStartRoute();

 private:
  SessionController* session_;
  StartupSteps steps_;
  bool stopped_ = false;
};

}  // namespace sorvanta

#endif  // SORVANTA_APP_STARTUP_CONTROLLER_H_
