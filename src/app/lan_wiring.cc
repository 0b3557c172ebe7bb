#include "app/lan_wiring.h"

#include <QObject>

#include "app/core/router.h"
#include "app/core/sync_events.h"
#include "app/core/ui_text.h"
#include "lan/lan_client.h"
#include "lan/lan_role.h"
#include "app/core/notification_center.h"

namespace sorvanta {
namespace {

// A client that cannot use its server goes to the LAN setup page, told why.
void toLanSetup(const char* messageKey) {
  if (Router* router = Router::instance()) router->replaceAll(QStringLiteral("/server-setup"));
  showNotification(SnackType::error, uiText(QString::fromLatin1(messageKey)), 6,
                   SnackPosition::top);
}

}  // namespace

StartupSteps connectShellToLan() {
  LanRole::attachToDataLayer();

  LanClient& client = LanClient::instance();
  SyncEventHub& hub = SyncEventHub::instance();
  QObject::connect(&client, &LanClient::eventReceived, &hub, &SyncEventHub::publish);
  QObject::connect(&client, &LanClient::statusChanged, &hub, &SyncEventHub::setStatus);
  hub.setStatus(client.status());

  LanRole::setHooks({
      .serverStartFailed =
          [](int port) {
            showNotification(SnackType::error,
                             uiTextWith(QStringLiteral("lan.server_start_failed"),
                                        {{QStringLiteral("port"), QString::number(port)}}),
                             6, SnackPosition::top);
          },
      .serverUnreachable = [] { toLanSetup("lan.test_failed"); },
      .serverRefusedKey = [] { toLanSetup("lan.key_refused"); },
  });
  StartupSteps steps;
  steps.startLanRole = [] { return LanRole::start(); };
  return steps;
}

}  // namespace sorvanta
