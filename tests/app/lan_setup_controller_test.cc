// The LAN setup page's controller without a window: loading the role in
// force, the fields' checks, the test and save rules, and the scan for
// servers, which here only ever probes loopback addresses.
#include "app/lan_setup_controller.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <QHostAddress>
#include <QTcpServer>
#include <QTest>

#include <QCoroTask>
#include <QCoroTimer>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/qt_app.h"
#include "app/subnet_scan.h"
#include "app/core/ui_text.h"
#include "data/await_task.h"
#include "app/core/notification_center.h"

namespace sorvanta {
namespace {

struct TestCall {
  std::string host;
  int port;
  std::string key;
};

// The page's outside world: the configuration in force, a server that
// answers or not, and what was applied and where the routes went.
struct FakeLan {
  std::optional<LanConfig> current;
  LanProbe answer = LanProbe::answered;
  bool applyFails = false;
  std::vector<TestCall> tests;
  std::vector<LanConfig> applied;
  std::vector<QString> routes;
  QStringList scanResult;
  int scans = 0;
  int keysMade = 0;
  bool onTop = false;  // opened on top of another page
  int backs = 0;

  LanSetupActions actions() {
    LanSetupActions a;
    a.currentConfig = [this] { return current; };
    a.probe = [this](std::string host, int port, std::string key) -> QCoro::Task<LanProbe> {
      tests.push_back({host, port, key});
      co_return answer;
    };
    a.apply = [this](LanConfig config) -> QCoro::Task<void> {
      if (applyFails) throw std::runtime_error("box store not open");
      applied.push_back(config);
      co_return;
    };
    a.replaceRoutes = [this](QString route) { routes.push_back(route); };
    a.openedOnTop = [this] { return onTop; };
    a.back = [this] { ++backs; };
    a.newKey = [this] {
      ++keysMade;
      return std::string("0123456789abcdef0123456789abcdef");
    };
    // Never the machine's own interfaces.
    a.localAddresses = [] { return QStringList{}; };
    a.scanSubnets = [this](int) -> QCoro::Task<QStringList> {
      ++scans;
      co_await QCoro::sleepFor(std::chrono::milliseconds(20));
      co_return scanResult;
    };
    return a;
  }
};

class LanSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::qtApp();
    NotificationCenter& center = NotificationCenter::instance();
    center.setTiming(0, 1);
    QObject::connect(&center, &NotificationCenter::changed, &guard_, [this, &center] {
      if (center.showing() && (shown_.isEmpty() || shown_.last() != center.message())) {
        shown_.append(center.message());
      }
    });
  }

  // Waits for the notification of `key`; "" waits a moment and expects none.
  bool notified(const char* key) {
    const QString text = uiText(QString::fromLatin1(key));
    return QTest::qWaitFor([&] { return shown_.contains(text); }, 1000);
  }

  QObject guard_;
  FakeLan lan_;
  QStringList shown_;
};

TEST_F(LanSetupTest, OpensOnTheRoleInForce) {
  {
    LanSetupController page(lan_.actions());
    page.onStart();
    EXPECT_EQ(page.mode(), LanMode::standalone);
    EXPECT_EQ(page.serverIp(), "");
    EXPECT_EQ(page.port(), "8080");
    EXPECT_EQ(page.lanKey(), "");
  }
  lan_.current = LanConfig{LanMode::client, "192.168.1.10", 9090, "abcd"};
  LanSetupController client(lan_.actions());
  client.onStart();
  EXPECT_EQ(client.mode(), LanMode::client);
  EXPECT_EQ(client.serverIp(), "192.168.1.10");
  EXPECT_EQ(client.port(), "9090");
  EXPECT_EQ(client.lanKey(), "abcd");
  EXPECT_TRUE(client.serverKey().empty());

  lan_.current = LanConfig{LanMode::server, "", 8081, "00112233445566778899"};
  LanSetupController server(lan_.actions());
  server.onStart();
  EXPECT_EQ(server.serverKeyText(), "0011 2233 4455 6677 8899");
  server.selectMode(LanMode::server);
  EXPECT_EQ(lan_.keysMade, 0);  // a server keeps its key
}

TEST_F(LanSetupTest, ServerModeWithoutAKeyGetsOneToShow) {
  LanSetupController page(lan_.actions());
  page.onStart();
  page.selectMode(LanMode::server);
  EXPECT_EQ(lan_.keysMade, 1);
  EXPECT_EQ(page.serverKeyText(), "0123 4567 89ab cdef 0123 4567 89ab cdef");
  page.selectMode(LanMode::client);
  page.selectMode(LanMode::server);
  EXPECT_EQ(lan_.keysMade, 1);  // made once per visit
}

TEST_F(LanSetupTest, ShownFieldsAreCheckedOnSave) {
  struct Case {
    LanMode mode;
    const char* ip;
    const char* port;
    const char* key;
    QStringList errors;  // address, port, key
  };
  const Case cases[] = {
      {LanMode::client, "", "8080", "k", {"lan.server_ip_required", "", ""}},
      {LanMode::client, "   ", "8080", "k", {"lan.server_ip_required", "", ""}},
      {LanMode::client, "10.0.0.2", "8080", " ", {"", "", "lan.lan_key_required"}},
      {LanMode::client, "10.0.0.2", "0", "k", {"", "lan.port_invalid", ""}},
      {LanMode::client, "10.0.0.2", "65536", "k", {"", "lan.port_invalid", ""}},
      {LanMode::client, "10.0.0.2", "abc", "k", {"", "lan.port_invalid", ""}},
      {LanMode::client, "10.0.0.2", "", "k", {"", "lan.port_invalid", ""}},
      {LanMode::server, "", "abc", "", {"", "lan.port_invalid", ""}},
      {LanMode::server, "", "-1", "", {"", "lan.port_invalid", ""}},
  };
  for (const Case& c : cases) {
    LanSetupController page(lan_.actions());
    page.selectMode(c.mode);
    page.setServerIp(c.ip);
    page.setPort(c.port);
    page.setLanKey(c.key);
    testing::awaitTask(page.save());
    EXPECT_EQ(page.errorKeys(), c.errors) << c.ip << " " << c.port;
    EXPECT_FALSE(page.saving());
  }
  EXPECT_TRUE(lan_.tests.empty());
  EXPECT_TRUE(lan_.applied.empty());
  EXPECT_TRUE(lan_.routes.empty());
}

TEST_F(LanSetupTest, AFieldsMessageGoesWhenTheFieldChanges) {
  LanSetupController page(lan_.actions());
  QSignalSpy invalid(&page, &LanSetupController::invalid);
  page.selectMode(LanMode::client);
  page.setPort("0");
  testing::awaitTask(page.save());
  EXPECT_EQ(invalid.count(), 1);
  EXPECT_EQ(page.errorKeys(),
            (QStringList{"lan.server_ip_required", "lan.port_invalid", "lan.lan_key_required"}));
  page.setPort("80");
  EXPECT_EQ(page.errorKeys()[1], "");
  page.setServerIp("1");
  page.setLanKey("k");
  EXPECT_EQ(page.errorKeys(), (QStringList{"", "", ""}));
}

TEST_F(LanSetupTest, ClientSaveTestsWithTheTypedKeyFirst) {
  LanSetupController page(lan_.actions());
  page.selectMode(LanMode::client);
  page.setServerIp(" 192.168.1.20 ");
  page.setPort(" 8090 ");
  page.setLanKey("0123 4567\t89ab");
  lan_.answer = LanProbe::unreachable;
  testing::awaitTask(page.save());
  EXPECT_TRUE(notified("lan.test_before_save"));
  ASSERT_EQ(lan_.tests.size(), 1u);
  EXPECT_EQ(lan_.tests[0].host, "192.168.1.20");
  EXPECT_EQ(lan_.tests[0].port, 8090);
  EXPECT_EQ(lan_.tests[0].key, "0123456789ab");
  EXPECT_TRUE(lan_.applied.empty());  // the role stays as it was
  EXPECT_FALSE(page.saving());
  // A server that answers but refuses the key says so.
  lan_.answer = LanProbe::keyRefused;
  testing::awaitTask(page.save());
  EXPECT_TRUE(notified("lan.key_refused"));
  EXPECT_TRUE(lan_.applied.empty());
  EXPECT_FALSE(page.saving());

  lan_.answer = LanProbe::answered;
  testing::awaitTask(page.save());
  ASSERT_EQ(lan_.applied.size(), 1u);
  EXPECT_EQ(lan_.applied[0], (LanConfig{LanMode::client, "192.168.1.20", 8090, "0123456789ab"}));
  EXPECT_EQ(lan_.routes, std::vector<QString>{"/"});
  EXPECT_TRUE(page.saving());  // the page is going; nothing clears it
}

TEST_F(LanSetupTest, ServerAndStandaloneSaveWithoutATest) {
  {
    LanSetupController page(lan_.actions());
    page.selectMode(LanMode::server);
    page.setPort("9000");
    testing::awaitTask(page.save());
  }
  {
    // Switching to standalone hides the fields; the address in the field
    // and the port text's number are stored, and the key in force stays.
    LanSetupController page(lan_.actions());
    page.selectMode(LanMode::client);
    page.setServerIp("10.0.0.3");
    page.setPort("9001");
    page.selectMode(LanMode::standalone);
    testing::awaitTask(page.save());
  }
  {
    // A hidden port that is no port falls back to the default.
    LanSetupController page(lan_.actions());
    page.setPort("0");
    testing::awaitTask(page.save());
  }
  EXPECT_TRUE(lan_.tests.empty());
  ASSERT_EQ(lan_.applied.size(), 3u);
  EXPECT_EQ(lan_.applied[0],
            (LanConfig{LanMode::server, "", 9000, "0123456789abcdef0123456789abcdef"}));
  EXPECT_EQ(lan_.applied[1], (LanConfig{LanMode::standalone, "10.0.0.3", 9001, ""}));
  EXPECT_EQ(lan_.applied[2], (LanConfig{LanMode::standalone, "", 8080, ""}));
  EXPECT_EQ(lan_.routes.size(), 3u);
}

// "Reconfigure" from the settings opens the page on top of the main layout:
// it can go back, and saving what it opened with restarts nothing.
TEST_F(LanSetupTest, OpenedOnAnotherPageAnUnchangedSaveOnlyGoesBack) {
  lan_.current = LanConfig{LanMode::server, "", 8080, "0123456789abcdef0123456789abcdef"};
  lan_.onTop = true;
  {
    LanSetupController page(lan_.actions());
    page.onStart();
    EXPECT_TRUE(page.canGoBack());
    page.selectMode(LanMode::client);  // looked at, then left as it was
    page.selectMode(LanMode::server);
    testing::awaitTask(page.save());
    EXPECT_EQ(lan_.backs, 1);
    page.goBack();
    EXPECT_EQ(lan_.backs, 2);
  }
  EXPECT_TRUE(lan_.applied.empty()) << "the server keeps running, nobody is signed out";
  EXPECT_TRUE(lan_.routes.empty());
  {
    LanSetupController page(lan_.actions());
    page.onStart();
    page.setPort("9000");
    testing::awaitTask(page.save());
  }
  ASSERT_EQ(lan_.applied.size(), 1u);
  EXPECT_EQ(lan_.applied[0].port, 9000);
  EXPECT_EQ(lan_.routes, std::vector<QString>{QStringLiteral("/")});
  EXPECT_EQ(lan_.backs, 2);

  // In place of every page (a client that cannot reach its server) there
  // is no way back, and saving the same configuration tries it again.
  lan_.current = LanConfig{LanMode::client, "192.168.1.10", 8080, "abcd"};
  lan_.onTop = false;
  LanSetupController page(lan_.actions());
  page.onStart();
  EXPECT_FALSE(page.canGoBack());
  page.goBack();
  testing::awaitTask(page.save());
  EXPECT_EQ(lan_.backs, 2);
  EXPECT_EQ(lan_.tests.size(), 1u);
  EXPECT_EQ(lan_.applied.size(), 2u);
}

TEST_F(LanSetupTest, StandaloneWithAnEmptyPortAsksForEveryField) {
  LanSetupController page(lan_.actions());
  page.setPort(" ");
  testing::awaitTask(page.save());
  EXPECT_TRUE(notified("lan.fill_all_fields"));
  EXPECT_TRUE(lan_.applied.empty());
}

TEST_F(LanSetupTest, AFailedApplyKeepsThePage) {
  lan_.applyFails = true;
  LanSetupController page(lan_.actions());
  page.selectMode(LanMode::server);
  testing::awaitTask(page.save());
  EXPECT_TRUE(notified("common.error"));
  EXPECT_FALSE(page.saving());
  EXPECT_TRUE(lan_.routes.empty());
}

TEST_F(LanSetupTest, TestNeedsAddressPortAndKey) {
  struct Case {
    const char* ip;
    const char* port;
    const char* key;
    bool tested;
  };
  const Case cases[] = {
      {"", "8080", "k", false},     {"10.0.0.2", "abc", "k", false},
      {"10.0.0.2", "", "k", false}, {"10.0.0.2", "0", "k", false},
      {"10.0.0.2", "8080", "", false}, {" 10.0.0.2 ", " 8080 ", "k", true},
  };
  for (const Case& c : cases) {
    shown_.clear();
    lan_.tests.clear();
    LanSetupController page(lan_.actions());
    page.selectMode(LanMode::client);
    page.setServerIp(c.ip);
    page.setPort(c.port);
    page.setLanKey(c.key);
    testing::awaitTask(page.test());
    EXPECT_EQ(lan_.tests.size(), c.tested ? 1u : 0u) << c.ip << "|" << c.port << "|" << c.key;
    EXPECT_TRUE(notified(c.tested ? "lan.test_success" : "lan.fill_all_fields"));
    EXPECT_FALSE(page.testing());
    EXPECT_TRUE(page.errorKeys() == QStringList({"", "", ""}));  // the form is not validated
  }
  lan_.answer = LanProbe::unreachable;
  LanSetupController page(lan_.actions());
  page.setServerIp("10.0.0.2");
  page.setLanKey("k");
  testing::awaitTask(page.test());
  EXPECT_TRUE(notified("lan.test_failed"));
  lan_.answer = LanProbe::keyRefused;
  testing::awaitTask(page.test());
  EXPECT_TRUE(notified("lan.key_refused"));
}

TEST_F(LanSetupTest, ScanFillsOneHostOffersSeveralAndRunsOnceAtATime) {
  LanSetupController page(lan_.actions());
  page.selectMode(LanMode::client);
  lan_.scanResult = {};
  testing::awaitTask(page.scan());
  EXPECT_TRUE(notified("lan.scan_not_found"));

  lan_.scanResult = {"10.0.0.7"};
  testing::awaitTask(page.scan());
  EXPECT_EQ(page.serverIp(), "10.0.0.7");
  EXPECT_TRUE(page.scanChoices().isEmpty());

  lan_.scanResult = {"10.0.0.9", "10.0.0.4"};
  page.requestScan();
  page.requestScan();  // refused while the first runs
  EXPECT_TRUE(page.scanning());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !page.scanning(); }, 1000));
  EXPECT_EQ(lan_.scans, 3);
  EXPECT_EQ(page.scanChoices(), (QStringList{"10.0.0.9", "10.0.0.4"}));
  page.chooseScannedHost("");  // cancelled
  EXPECT_EQ(page.serverIp(), "10.0.0.7");
  EXPECT_TRUE(page.scanChoices().isEmpty());
  testing::awaitTask(page.scan());
  page.chooseScannedHost("10.0.0.4");
  EXPECT_EQ(page.serverIp(), "10.0.0.4");
}

TEST_F(LanSetupTest, AScanThatEndsAfterThePageClosedChangesNothing) {
  LanSetupController page(lan_.actions());
  lan_.scanResult = {"10.0.0.7"};
  page.requestScan();
  page.onStop();
  QTest::qWait(60);
  EXPECT_EQ(page.serverIp(), "");
}

// The scan itself, on loopback only: two listeners on 127.0.0.3 and
// 127.0.0.7 at one port; the "interface address" 127.0.0.9 makes the scan
// probe 127.0.0.1 to 127.0.0.254.
TEST(SubnetScanTest, FindsTheHostsThatAcceptOnLoopback) {
  testing::qtApp();
  QTcpServer first;
  ASSERT_TRUE(first.listen(QHostAddress("127.0.0.3"), 0));
  const quint16 port = first.serverPort();
  QTcpServer second;
  ASSERT_TRUE(second.listen(QHostAddress("127.0.0.7"), port));
  const QStringList found = testing::awaitTask(scanSubnets({"127.0.0.9"}, port));
  // Another program on this machine may listen on 127.0.0.1 at that port
  // too; the two listeners here must be found, each once.
  EXPECT_EQ(found.count("127.0.0.3"), 1);
  EXPECT_EQ(found.count("127.0.0.7"), 1);
  first.close();
  second.close();
  const QStringList after = testing::awaitTask(scanSubnets({"127.0.0.9"}, port));
  EXPECT_FALSE(after.contains("127.0.0.3"));
  EXPECT_FALSE(after.contains("127.0.0.7"));
  // Addresses without a network part are skipped; an invalid port scans nothing.
  EXPECT_TRUE(testing::awaitTask(scanSubnets({"nodots"}, port)).isEmpty());
  EXPECT_TRUE(testing::awaitTask(scanSubnets({"127.0.0.9"}, 0)).isEmpty());
  EXPECT_EQ(subnetPrefix("192.168.1.37"), "192.168.1");
}

}  // namespace
}  // namespace sorvanta
