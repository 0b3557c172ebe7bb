// The LAN role: starting, stopping and switching the server and the
// client from the LAN configuration, with the data folder in a temporary
// Documents folder and everything on this process's loopback.
#include "lan/lan_role.h"

#include <gtest/gtest.h>

#include <QTcpServer>

#include "data/temp_data_folder.h"
#include "lan/lan_client.h"
#include "lan/lan_server.h"
#include "lan/lan_service.h"
#include "lan/lan_test_support.h"

namespace sorvanta::testing {
namespace {

class LanRoleTest : public TempDataFolder {
 protected:
  void SetUp() override {
    TempDataFolder::SetUp();
    awaitTask(OfflineDB::init());
    LanServer::Options options;
    options.address = QHostAddress::LocalHost;
    LanServer::instance().setOptions(options);
    LanClient::Options clientOptions;
    clientOptions.reconnectDelayMs = 200;
    LanClient::instance().setOptions(clientOptions);
    LanRole::setHooks({.serverStartFailed = [this](int port) { failedPorts_.push_back(port); },
                       .serverUnreachable = [this] { ++unreachable_; },
                       .serverRefusedKey = [this] { ++refused_; }});
  }
  void TearDown() override {
    LanRole::stop();
    LanServer::instance().stop();
    LanClient::instance().disconnect();
    LanRole::setHooks({});
    TempDataFolder::TearDown();
  }

  std::vector<int> failedPorts_;
  int unreachable_ = 0;
  int refused_ = 0;
};

TEST_F(LanRoleTest, AServerGetsAKeyServesAndTellsItsClientsOfItsOwnWrites) {
  const int port = freeLoopbackPort();
  LanService::setConfig(LanConfig{.mode = LanMode::server, .port = port});
  awaitTask(LanRole::start());
  ASSERT_TRUE(LanServer::instance().isRunning());
  EXPECT_EQ(LanServer::instance().port(), port);
  const std::string key = LanService::config()->lanKey;
  EXPECT_EQ(key.size(), 64u);
  EXPECT_EQ(LanService::readConfig()->lanKey, key);  // stored with the configuration
  EXPECT_TRUE(awaitTask(LanRole::testConnection("127.0.0.1", port)));
  EXPECT_FALSE(awaitTask(LanRole::testConnection("127.0.0.1", port, "another key")));

  awaitTask(LanRole::start());  // a running server is left as it is
  EXPECT_EQ(LanService::config()->lanKey, key);

  WatchingClient watcher(port, key);
  ASSERT_TRUE(watcher.connectAndWait());
  awaitTask(OfflineDB::put("items", "k1", vorn::Map{{"name", "Pen"}}));
  awaitTask(OfflineDB::remove("items", "k1"));
  ASSERT_TRUE(watcher.waitForEvents(2));
  EXPECT_EQ(watcher.events[0], (LanEvent{.event = LanEventType::put, .box = "items", .key = "k1",
                                        .data = vorn::Map{{"name", "Pen"}}}));
  EXPECT_EQ(watcher.events[1].event, LanEventType::delete_);

  // Standalone: the server stops; a key saved without one is kept.
  awaitTask(LanRole::apply(LanConfig{.mode = LanMode::standalone, .port = port}));
  EXPECT_FALSE(LanServer::instance().isRunning());
  EXPECT_EQ(LanService::readConfig()->mode, LanMode::standalone);
  EXPECT_EQ(LanService::readConfig()->lanKey, key);
  ASSERT_TRUE(waitUntil([&] { return watcher.client.status() == LanConnectionStatus::reconnecting; }));
  awaitTask(OfflineDB::put("items", "k2", vorn::Map{}));  // standalone: nobody is told
  spin(100);
  EXPECT_EQ(watcher.events.size(), 2u);
  EXPECT_TRUE(failedPorts_.empty());
}

TEST_F(LanRoleTest, AServerThatCannotStartIsReportedAndStartUpGoesOn) {
  QTcpServer taken;
  ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
  LanService::setConfig(LanConfig{.mode = LanMode::server, .port = taken.serverPort(), .lanKey = "k"});
  LogCapture log;
  awaitTask(LanRole::start());
  EXPECT_FALSE(LanServer::instance().isRunning());
  EXPECT_EQ(failedPorts_, std::vector<int>{taken.serverPort()});
  EXPECT_TRUE(log.lines().filter("LanService: failed to start server:").size() == 1) << log.lines().join("\n").toStdString();
}

TEST_F(LanRoleTest, AClientPingsItsServerBeforeItConnects) {
  const int port = freeLoopbackPort();
  LanService::setConfig(
      LanConfig{.mode = LanMode::client, .serverIp = "127.0.0.1", .port = port, .lanKey = kTestKey});
  awaitTask(LanRole::start());  // nothing listens there
  EXPECT_EQ(unreachable_, 1);
  EXPECT_EQ(LanClient::instance().status(), LanConnectionStatus::disconnected);

  // The server comes up (here, in this process on its own boxes).
  vorn::Vorn serverEngine;
  LanServer server;
  server.setOptions(LanServer::instance().options());
  server.setBoxOpener([&](const std::string& name) { return memoryBox(serverEngine, name); });
  server.start(static_cast<quint16>(port), kTestKey);

  // A key the server refuses is told apart from a server that is not there.
  EXPECT_EQ(awaitTask(LanRole::probeConnection("127.0.0.1", port, kTestKey)), LanProbe::answered);
  EXPECT_EQ(awaitTask(LanRole::probeConnection("127.0.0.1", port, "another key")), LanProbe::keyRefused);
  EXPECT_EQ(awaitTask(LanRole::probeConnection("127.0.0.1", freeLoopbackPort(), kTestKey)),
            LanProbe::unreachable);
  LanService::setConfig(
      LanConfig{.mode = LanMode::client, .serverIp = "127.0.0.1", .port = port, .lanKey = "another key"});
  awaitTask(LanRole::start());
  EXPECT_EQ(refused_, 1);
  EXPECT_EQ(unreachable_, 1);
  EXPECT_EQ(LanClient::instance().status(), LanConnectionStatus::disconnected);
  LanRole::setHooks({.serverStartFailed = {}, .serverUnreachable = [this] { ++unreachable_; }});
  awaitTask(LanRole::start());  // without a hook for it, a refused key is reported as unreachable
  EXPECT_EQ(unreachable_, 2);

  LanService::setConfig(
      LanConfig{.mode = LanMode::client, .serverIp = "127.0.0.1", .port = port, .lanKey = kTestKey});
  awaitTask(LanRole::start());
  EXPECT_EQ(unreachable_, 2);
  EXPECT_EQ(refused_, 1);
  ASSERT_TRUE(waitUntil([] { return LanClient::instance().status() == LanConnectionStatus::connected; }));
  awaitTask(LanRole::start());  // a second start keeps the one change socket
  EXPECT_TRUE(waitUntil([&] { return server.changeSockets() == 1; }));
  spin(100);
  EXPECT_EQ(server.changeSockets(), 1);

  // Client mode: the data layer's operations go to the server, and the
  // local box stays as it was.
  awaitTask(OfflineDB::put("notifications", "k1", vorn::Map{{"n", 1}}));
  EXPECT_EQ(serverEngine.box("notifications")->length(), 1u);
  EXPECT_EQ(OfflineDB::box("notifications")->length(), 0u);
  EXPECT_EQ(awaitTask(OfflineDB::count("notifications")), 1);
  EXPECT_EQ(awaitTask(OfflineDB::collection("notifications")->get()).size(), 1u);

  // Back to standalone: the client lets go, the records are this PC's own.
  awaitTask(LanRole::apply(LanConfig{.mode = LanMode::standalone}));
  EXPECT_EQ(LanClient::instance().status(), LanConnectionStatus::disconnected);
  EXPECT_EQ(awaitTask(OfflineDB::count("notifications")), 0);
  EXPECT_TRUE(waitUntil([&] { return server.changeSockets() == 0; }));
}

}  // namespace
}  // namespace sorvanta::testing
