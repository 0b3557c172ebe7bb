// The shell's side of the LAN role: start-up starts the role, failures
// reach the user as notifications, and the LAN client's events and link
// status reach the controllers' hub.
#include "app/lan_wiring.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTest>

#include "app/startup_controller.h"
#include "app/core/sync_events.h"
#include "data/await_task.h"
#include "lan/lan_client.h"
#include "lan/lan_server.h"
#include "lan/lan_service.h"
#include "lan/lan_test_support.h"
#include "app/core/notification_center.h"
#include "app/core/ui_text.h"
#include "store/vorn.h"

namespace sorvanta::testing {
namespace {

int freePort() {
  QTcpServer probe;
  EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
  return probe.serverPort();
}

TEST(LanWiringTest, TheShellHearsTheClientAndShowsTheRolesFailures) {
  ensureApplication();
  // Notifications follow one another at once.
  NotificationCenter& center = NotificationCenter::instance();
  center.setTiming(0, 1);
  const StartupSteps steps = connectShellToLan();
  ASSERT_TRUE(steps.startLanRole);

  LanService::setConfig(LanConfig{.mode = LanMode::client, .serverIp = "127.0.0.1", .port = 1});
  std::vector<LanEvent> heard;
  QObject context;
  auto subscription = subscribeToSyncEvents(&context, {"items"}, [&](const LanEvent& e) { heard.push_back(e); });
  ASSERT_NE(subscription, nullptr);
  emit LanClient::instance().eventReceived(LanEvent{.box = "items", .key = "k"});
  emit LanClient::instance().eventReceived(LanEvent{.box = "sales", .key = "k"});
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].key, "k");
  emit LanClient::instance().statusChanged(LanConnectionStatus::reconnecting);
  EXPECT_EQ(SyncEventHub::instance().status(), LanConnectionStatus::reconnecting);

  // A server whose port is taken: start-up goes on, the user is told.
  LanServer::Options options;
  options.address = QHostAddress::LocalHost;
  LanServer::instance().setOptions(options);
  QTcpServer taken;
  ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
  LanService::setConfig(LanConfig{.mode = LanMode::server, .port = taken.serverPort(), .lanKey = "k"});
  awaitTask(steps.startLanRole());
  EXPECT_FALSE(LanServer::instance().isRunning());
  EXPECT_TRUE(center.atTop());
  EXPECT_TRUE(center.message().contains(QString::number(taken.serverPort())))
      << center.message().toStdString();

  // A client whose server is not there, then one whose server refuses its
  // key: each is told why, at the top.
  const int port = freePort();
  LanService::setConfig(
      LanConfig{.mode = LanMode::client, .serverIp = "127.0.0.1", .port = port, .lanKey = "k"});
  QStringList shown;
  QObject::connect(&center, &NotificationCenter::changed, &context, [&] {
    if (center.showing() && center.atTop()) shown.append(center.message());
  });
  auto wasShown = [&](const char* key) {
    return QTest::qWaitFor([&] { return shown.contains(uiText(QLatin1String(key))); }, 2000);
  };
  awaitTask(steps.startLanRole());
  EXPECT_TRUE(wasShown("lan.test_failed"));
  vorn::Vorn serverEngine;
  LanServer server;
  server.setOptions(options);
  server.setBoxOpener([&](const std::string& name) { return memoryBox(serverEngine, name); });
  server.start(static_cast<quint16>(port), "the server's key");
  awaitTask(steps.startLanRole());
  EXPECT_TRUE(wasShown("lan.key_refused"));
  server.stop();
  LanService::setConfig(std::nullopt);
}

}  // namespace
}  // namespace sorvanta::testing
