// Bluetooth LE printers on the fake library: connecting within the time
// limit, the characteristic a receipt is written to, 47-byte writes with
// response 10 ms apart, every failed send thrown, and the refresh of the
// system's devices that never overlaps itself.
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>

#include "printing/discovery_fixture.h"

namespace sorvanta::discovery {
namespace {

using namespace std::chrono_literals;
using sorvanta::testing::awaitTask;
using sorvanta::testing::DiscoveryTest;
using sorvanta::testing::FakeConnect;

class BleTest : public DiscoveryTest {
 protected:
  // The device's state in the manager's list; none when it is not listed.
  std::optional<bool> listedState(const QString& address) const {
    for (const Printer& d : manager_->devices()) {
      if (d.connectionType() == ConnectionType::BLE && d.address() == address) {
        return d.isConnected();
      }
    }
    return std::nullopt;
  }

  bool asked(const std::string& call) const {
    return std::find(ble_.calls.begin(), ble_.calls.end(), call) != ble_.calls.end();
  }

  // A printer whose one service takes writes with response.
  static std::vector<BleService> printerServices() {
    return {BleService{QStringLiteral("svc"), {BleCharacteristic{QStringLiteral("chr"), true, false}}}};
  }
};

TEST_F(BleTest, ConnectAnswersTrueOnlyForADeviceThatReportsItselfConnectedInTime) {
  EXPECT_EQ(ManagerOptions{}.bleConnectTimeout, 10s);
  makeManager([](ManagerOptions& o) { o.bleConnectTimeout = 100ms; });
  struct Case {
    const char* what;
    std::optional<FakeConnect> script;  // none: connected before the call
    bool answer;
    std::optional<bool> listed;  // the device's state afterwards; none: not listed
  };
  const std::vector<Case> cases = {
      {"already connected: no connect request", std::nullopt, true, true},
      {"reported while the request runs", FakeConnect::connects, true, true},
      {"reported after the request", FakeConnect::connectsLater, true, true},
      {"the request completes, the device never reports", FakeConnect::connectsSilently, false, false},
      {"the request fails", FakeConnect::fails, false, std::nullopt},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString id = QStringLiteral("AA:00:00:00:00:0%1").arg(++n);
    if (c.script) {
      ble_.connectScript[id] = *c.script;
    } else {
      ble_.connected[id] = true;
    }
    EXPECT_EQ(awaitTask(connector_->connect(Printer(id, ConnectionType::BLE, QStringLiteral("Pocket")))),
              c.answer);
    EXPECT_EQ(asked("connect " + id.toStdString()), c.script.has_value());
    EXPECT_EQ(listedState(id), c.listed);
    // Only the watcher still listens to the device.
    EXPECT_EQ(ble_.onState[id].size(), 1u);
  }
}

TEST_F(BleTest, AReceiptGoesOutIn47ByteWritesWithResponse10msApart) {
  EXPECT_EQ(kBleChunkSize, 47);
  EXPECT_EQ(kBleChunkPause, 10ms);
  const QString id = QStringLiteral("AA:BB:CC:DD:EE:FF");
  ble_.connectScript[id] = FakeConnect::connects;
  ble_.services = printerServices();
  const Printer device(id, ConnectionType::BLE, QStringLiteral("Pocket"));
  ASSERT_TRUE(awaitTask(connector_->connect(device)));

  QByteArray receipt;
  for (int i = 0; i < 100; ++i) receipt.append(static_cast<char>(i));
  awaitTask(connector_->printData(device, receipt));
  const auto done = std::chrono::steady_clock::now();

  std::vector<qsizetype> sizes;
  QByteArray sent;
  for (const auto& w : ble_.writes) {
    sizes.push_back(w.bytes.size());
    sent += w.bytes;
    EXPECT_EQ(w.target, (BleWriteTarget{QStringLiteral("svc"), QStringLiteral("chr")}));
  }
  EXPECT_EQ(sizes, (std::vector<qsizetype>{47, 47, 6}));
  EXPECT_EQ(sent, receipt);
  ASSERT_EQ(ble_.writes.size(), 3u);
  EXPECT_GE(ble_.writes[1].at - ble_.writes[0].at, kBleChunkPause);
  EXPECT_GE(ble_.writes[2].at - ble_.writes[1].at, kBleChunkPause);
  EXPECT_GE(done - ble_.writes[2].at, kBleChunkPause) << "the last write is followed by the pause too";

  awaitTask(connector_->disconnect(device));
  EXPECT_TRUE(asked("disconnect " + id.toStdString()));
  EXPECT_EQ(listedState(id), false);
}

TEST_F(BleTest, WritesGoToTheFirstWritableCharacteristicOfTheLastServiceThatHasOne) {
  const auto c = [](const char* uuid, bool write, bool withoutResponse) {
    return BleCharacteristic{QString::fromLatin1(uuid), write, withoutResponse};
  };
  ble_.services = {
      BleService{QStringLiteral("s1"), {c("c1", true, false)}},
      BleService{QStringLiteral("s2"), {c("c2", false, false)}},
      BleService{QStringLiteral("s3"), {c("c3", false, true), c("c4", true, true), c("c5", true, false)}},
      BleService{QStringLiteral("s4"), {c("c6", false, true)}},  // without response only: skipped
  };
  awaitTask(connector_->printData(Printer(QStringLiteral("p"), ConnectionType::BLE, QStringLiteral("P")),
                                  QByteArray("ticket")));
  ASSERT_EQ(ble_.writes.size(), 1u);
  EXPECT_EQ(ble_.writes[0].target, (BleWriteTarget{QStringLiteral("s3"), QStringLiteral("c4")}));
}

// Every send that does not reach the printer whole is thrown, so the print
// service says it failed.
TEST_F(BleTest, FailedSendsThrow) {
  EXPECT_EQ(ManagerOptions{}.bleWriteTimeout, 5s);
  struct Case {
    const char* what;
    std::function<void(sorvanta::testing::FakeBleState&)> arrange;
    const char* error;
    size_t writes;  // attempted
  };
  const std::vector<Case> cases = {
      {"no characteristic takes writes with response",
       [](auto& s) {
         s.services = {BleService{QStringLiteral("s"), {BleCharacteristic{QStringLiteral("c"), false, true}}}};
       },
       "No write characteristic found", 0},
      {"a device without services", [](auto& s) { s.services = {}; }, "No write characteristic found", 0},
      {"the services cannot be read", [](auto& s) { s.servicesError = "The device's services could not be read"; },
       "The device's services could not be read", 0},
      {"the printer refuses the second write", [](auto& s) { s.failWriteAt = 1; },
       "The write was refused", 2},
      {"the printer never confirms the first write", [](auto& s) { s.writeGate.open = false; },
       "The printer did not confirm a write", 1},
  };
  const Printer device(QStringLiteral("p"), ConnectionType::BLE, QStringLiteral("P"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    makeManager([](ManagerOptions& o) { o.bleWriteTimeout = 50ms; });
    ble_.services = printerServices();
    ble_.servicesError = nullptr;
    ble_.failWriteAt = -1;
    ble_.writes.clear();
    c.arrange(ble_);
    try {
      awaitTask(connector_->printData(device, QByteArray(100, 'x')));
      ADD_FAILURE() << "no error";
    } catch (const DiscoveryError& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
    EXPECT_EQ(ble_.writes.size(), c.writes);
    EXPECT_TRUE(ble_.settle());
  }
  // No address: nothing to write to.
  EXPECT_THROW(awaitTask(connector_->printData(Printer(std::nullopt, ConnectionType::BLE, QStringLiteral("P")),
                                               QByteArray("x"))),
               DiscoveryError);
}

TEST_F(BleTest, ARefreshTickWhileTheLastRefreshWaitsDoesNothing) {
  EXPECT_EQ(ManagerOptions{}.bleRefreshInterval, 3s);
  awaitTask(connector_->startScan({ConnectionType::BLE}));
  ble_.systemGate.open = false;
  const int reads = ble_.systemDeviceReads;
  ASSERT_TRUE(QTest::qWaitFor([&] { return ble_.systemDeviceReads == reads + 1; }, 2000));
  // Several 20 ms ticks come and go while that read waits.
  QTest::qWait(150);
  awaitTask(manager_->refreshSystemDevices());
  EXPECT_EQ(ble_.systemDeviceReads, reads + 1);
  ble_.systemGate.release();
  EXPECT_TRUE(QTest::qWaitFor([&] { return ble_.systemDeviceReads > reads + 1; }, 2000));
  awaitTask(connector_->stopScan());
}

}  // namespace
}  // namespace sorvanta::discovery
