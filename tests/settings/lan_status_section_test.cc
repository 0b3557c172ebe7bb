// The Network tab's section: what it says in each LAN mode, the live link
// status of a client, and the way to the LAN setup page.
#include "settings/lan_status_section.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/core/controller_registry.h"
#include "app/core/router.h"
#include "app/core/sync_events.h"
#include "app/core/ui_text.h"
#include "app/qt_app.h"

namespace sorvanta {
namespace {

LanConfig config(LanMode mode, const char* ip, int port) {
  LanConfig c;
  c.mode = mode;
  c.serverIp = ip;
  c.port = port;
  return c;
}

TEST(LanStatusSection, SaysTheModeAndWhatGoesWithItInEachMode) {
  testing::qtApp();
  SyncEventHub link;
  struct Case {
    const char* what;
    std::optional<LanConfig> config;
    const char* modeKey;
    QString running;
    bool status;
    const char* address;
  };
  const std::vector<Case> cases = {
      {"no configuration", std::nullopt, "lan.mode_standalone", "", false, ""},
      {"standalone", config(LanMode::standalone, "", 8080), "lan.mode_standalone", "", false, ""},
      {"server on 9000", config(LanMode::server, "", 9000), "lan.mode_server",
       uiTextWith("lan.server_running", {{"port", "9000"}}), false, ""},
      {"client", config(LanMode::client, "192.168.0.20", 8080), "lan.mode_client", "", true,
       "(192.168.0.20:8080)"},
  };
  for (const Case& c : cases) {
    LanStatusSection section(c.config, &link);
    EXPECT_EQ(section.modeKey(), c.modeKey) << c.what;
    EXPECT_EQ(section.serverRunningText(), c.running) << c.what;
    EXPECT_EQ(section.showsStatus(), c.status) << c.what;
    EXPECT_EQ(section.serverAddress(), c.address) << c.what;
  }
  EXPECT_TRUE(uiTextWith("lan.server_running", {{"port", "9000"}}).contains("9000"));
}

TEST(LanStatusSection, AClientsStatusRowFollowsTheLink) {
  testing::qtApp();
  SyncEventHub link;
  link.setStatus(LanConnectionStatus::connected);
  LanStatusSection section(config(LanMode::client, "10.0.0.2", 8080), &link);
  QSignalSpy changed(&section, &LanStatusSection::statusChanged);
  EXPECT_EQ(section.statusTextKey(), "lan.status_connected");
  EXPECT_EQ(section.status(), static_cast<int>(LanConnectionStatus::connected));

  // The server goes away: the client retries.
  link.setStatus(LanConnectionStatus::reconnecting);
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(section.statusTextKey(), "lan.status_reconnecting");
  link.setStatus(LanConnectionStatus::disconnected);
  EXPECT_EQ(section.statusTextKey(), "lan.status_disconnected");
  EXPECT_EQ(changed.count(), 2);
}

TEST(LanStatusSection, ReconfigureOpensTheLanSetupOnceOnTop) {
  testing::qtApp();
  ControllerRegistry registry;
  Router router({{"/home", QUrl("qrc:/home.qml"), {}}, {"/server-setup", QUrl("qrc:/lan.qml"), {}}},
                "/home", &registry);
  router.attachNavigator();
  LanStatusSection section(std::nullopt, nullptr);
  EXPECT_TRUE(section.reconfigure(&router));
  EXPECT_EQ(router.stackNames(), (QStringList{"/home", "/server-setup"}));
  // Already the current route: no second page.
  EXPECT_FALSE(section.reconfigure(&router));
  EXPECT_EQ(router.depth(), 2);
  registry.clear();
}

}  // namespace
}  // namespace sorvanta
