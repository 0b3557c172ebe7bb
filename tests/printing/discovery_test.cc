// The discovery layer's device list, publishing, USB polling, BLE scan
// start and the stop order, on in-memory print system and Bluetooth fakes.
#include "printing/discovery/printer_manager.h"

#include <gtest/gtest.h>

#include <QTest>

#include "printing/discovery_fixture.h"

namespace sorvanta::discovery {
namespace {

using namespace std::chrono_literals;
using sorvanta::testing::awaitTask;
using sorvanta::testing::DiscoveryTest;

TEST_F(DiscoveryTest, IdentityIsConnectionTypeAndAddress) {
  manager_->upsertDevice(Printer(QStringLiteral("q"), ConnectionType::USB, QStringLiteral("q"), true,
                                 QStringLiteral("q"), QStringLiteral("N/A")));
  manager_->upsertDevice(Printer(QStringLiteral("q"), ConnectionType::BLE, QStringLiteral("Pocket")));
  manager_->upsertDevice(Printer(QStringLiteral("z"), ConnectionType::BLE, QStringLiteral("Other")));
  ASSERT_EQ(manager_->devices().size(), 3u);
  // The same BLE device again: replaced in place, the order kept.
  manager_->upsertDevice(Printer(QStringLiteral("q"), ConnectionType::BLE, QStringLiteral("Renamed"), true));
  ASSERT_EQ(manager_->devices().size(), 3u);
  EXPECT_EQ(manager_->devices()[1].name(), QStringLiteral("Renamed"));
  EXPECT_EQ(manager_->devices()[1].isConnected(), true);
  EXPECT_EQ(manager_->devices()[0].connectionType(), ConnectionType::USB);
  EXPECT_EQ(published_.size(), 4u);
  EXPECT_EQ(manager_->watcherCount(), 2u);  // one per BLE address
}

TEST_F(DiscoveryTest, NamelessDevicesAreDroppedAndDuplicateKeysPublishedOnce) {
  manager_->upsertDevice(Printer(QStringLiteral("a1"), ConnectionType::BLE, std::nullopt));
  manager_->upsertDevice(Printer(QStringLiteral("a2"), ConnectionType::BLE, QString()));
  EXPECT_TRUE(manager_->devices().empty());
  EXPECT_TRUE(published_.back().empty());
  manager_->upsertDevice(Printer(QStringLiteral("a1"), ConnectionType::BLE, QStringLiteral("Named later")));
  EXPECT_EQ(lastPublishedAddresses(), std::vector<QString>{QStringLiteral("a1")});

  // Key vendorId + "_" + address: a USB queue "k" and a BLE device "k" with
  // vendorId "k" share "k_k"; the first one stays. Absent values read "null".
  manager_->upsertDevice(Printer(QStringLiteral("k"), ConnectionType::USB, QStringLiteral("k"), true,
                                 QStringLiteral("k"), QStringLiteral("N/A")));
  manager_->upsertDevice(Printer(QStringLiteral("k"), ConnectionType::BLE, QStringLiteral("Dup"),
                                 false, QStringLiteral("k")));
  EXPECT_EQ(lastPublishedAddresses(), (std::vector<QString>{QStringLiteral("a1"), QStringLiteral("k")}));
  EXPECT_EQ(published_.back()[1].connectionType(), ConnectionType::USB);
  EXPECT_EQ(Printer(std::nullopt, ConnectionType::BLE, QStringLiteral("x")).dedupeKey(),
            QStringLiteral("null_null"));
}

TEST_F(DiscoveryTest, DeviceForms) {
  const Printer usb(QStringLiteral("pos"), ConnectionType::USB, QStringLiteral("pos"), true,
                    QStringLiteral("pos"), QStringLiteral("N/A"));
  EXPECT_EQ(usb.toString(),
            QStringLiteral("Printer(name: pos, connectionType: USB, address: pos, isConnected: true)"));
  const QVariantMap map = usb.toMap();
  EXPECT_EQ(map.keys(), (QStringList{QStringLiteral("address"), QStringLiteral("connectionType"),
                                     QStringLiteral("isConnected"), QStringLiteral("name"),
                                     QStringLiteral("productId"), QStringLiteral("vendorId")}));
  EXPECT_EQ(map.value(QStringLiteral("connectionType")), QStringLiteral("USB"));
  EXPECT_EQ(connectionTypeText(ConnectionType::NETWORK), QStringLiteral("ConnectionType.NETWORK"));
  const Printer copy = usb.copyWith(false, QStringLiteral("new"));
  EXPECT_EQ(copy.isConnected(), false);
  EXPECT_EQ(copy.vendorId(), QStringLiteral("pos"));
  EXPECT_TRUE(copy.sameDeviceAs(usb));
}

TEST_F(DiscoveryTest, ConnectionChangesKeepAKnownName) {
  manager_->updateDeviceState(QStringLiteral("b1"), true, QStringLiteral("  Pocket  "));
  ASSERT_EQ(manager_->devices().size(), 1u);
  EXPECT_EQ(manager_->devices()[0].name(), QStringLiteral("Pocket"));
  const size_t publishes = published_.size();
  manager_->updateDeviceState(QStringLiteral("b1"), true, QStringLiteral("Other name"));
  EXPECT_EQ(published_.size(), publishes);  // nothing changed
  manager_->updateDeviceState(QStringLiteral("b1"), false, QString());
  EXPECT_EQ(manager_->devices()[0].isConnected(), false);
  EXPECT_EQ(manager_->devices()[0].name(), QStringLiteral("Pocket"));
  EXPECT_EQ(published_.size(), publishes + 1);
  // A watcher's report goes the same way.
  ble_.report(QStringLiteral("b1"), true);
  EXPECT_EQ(manager_->devices()[0].isConnected(), true);
}

TEST_F(DiscoveryTest, ScanWithoutTypesThrowsAndStartsNothing) {
  try {
    awaitTask(connector_->startScan({}));
    FAIL() << "no error";
  } catch (const DiscoveryError& e) {
    EXPECT_STREQ(e.what(), "No connection type provided");
  }
  EXPECT_FALSE(manager_->usbPolling());
  EXPECT_TRUE(ble_.calls.empty());
  awaitTask(connector_->startScan({ConnectionType::NETWORK}));
  EXPECT_FALSE(manager_->usbPolling());
  EXPECT_TRUE(ble_.calls.empty());
}

TEST_F(DiscoveryTest, UsbPollingPublishesQueuesAndReplacesThemInPlace) {
  spooler_.queues = {QStringLiteral("kitchen"), QStringLiteral("counter")};
  awaitTask(connector_->startScan({ConnectionType::USB}));
  EXPECT_EQ(spooler_.listings, 0);  // the first listing comes one interval later
  ASSERT_TRUE(QTest::qWaitFor([&] { return spooler_.listings >= 1; }, 2000));
  ASSERT_EQ(manager_->devices().size(), 2u);
  for (const Printer& d : manager_->devices()) {
    EXPECT_EQ(d.connectionType(), ConnectionType::USB);
    EXPECT_EQ(d.productId(), QStringLiteral("N/A"));
    EXPECT_EQ(d.vendorId(), d.address());
    EXPECT_EQ(d.name(), d.address());
    EXPECT_EQ(d.isConnected(), true);
  }
  // A renamed queue: the old name stays, the new one is added at the end.
  spooler_.queues = {QStringLiteral("counter"), QStringLiteral("bar")};
  const int seen = spooler_.listings;
  ASSERT_TRUE(QTest::qWaitFor([&] { return spooler_.listings > seen; }, 2000));
  EXPECT_EQ(lastPublishedAddresses(), (std::vector<QString>{QStringLiteral("kitchen"),
                                                            QStringLiteral("counter"),
                                                            QStringLiteral("bar")}));
  // A failing listing adds nothing and polling goes on.
  spooler_.listingError = kListingFailedError;
  const size_t publishes = published_.size();
  const int failedFrom = spooler_.listings;
  ASSERT_TRUE(QTest::qWaitFor([&] { return spooler_.listings > failedFrom + 1; }, 2000));
  EXPECT_EQ(published_.size(), publishes);
  EXPECT_TRUE(manager_->usbPolling());
}

TEST_F(DiscoveryTest, BleScanAddsNamedResultsAndSystemDevices) {
  ble_.systemDevices = {BleDeviceInfo{QStringLiteral("sys1"), QStringLiteral(" Paired ")},
                        BleDeviceInfo{QString(), QStringLiteral("no id")}};
  ble_.connected[QStringLiteral("sys1")] = true;
  awaitTask(connector_->startScan({ConnectionType::BLE}));
  EXPECT_EQ(ble_.calls, (std::vector<std::string>{"stopScan", "startScan"}));
  ASSERT_EQ(manager_->devices().size(), 1u);
  EXPECT_EQ(manager_->devices()[0].name(), QStringLiteral("Paired"));
  EXPECT_EQ(manager_->devices()[0].isConnected(), true);
  EXPECT_TRUE(manager_->bleRefreshing());
  ASSERT_TRUE(ble_.onResult);
  ble_.onResult(BleDeviceInfo{QStringLiteral("r1"), QStringLiteral("Receipt-58")});
  ble_.onResult(BleDeviceInfo{QStringLiteral("r2"), std::nullopt});
  ASSERT_TRUE(QTest::qWaitFor([&] { return manager_->devices().size() == 2; }, 2000));
  EXPECT_EQ(manager_->devices()[1].address(), QStringLiteral("r1"));
  // The refresh timer keeps reading the system's devices.
  const int reads = ble_.systemDeviceReads;
  EXPECT_TRUE(QTest::qWaitFor([&] { return ble_.systemDeviceReads > reads; }, 2000));
}

// An adapter that is off says so; a missing one, or one in any other state,
// starts no BLE scan and says nothing. Either way the print queues keep
// coming in.
TEST_F(DiscoveryTest, AdapterThatIsOffOrMissingNeverStopsUsbPolling) {
  struct Case {
    BleAdapterState state;
    const char* error;  // null: no error
  };
  const std::vector<Case> cases = {
      {BleAdapterState::poweredOff, "Bluetooth is turned off. Please enable Bluetooth."},
      {BleAdapterState::unavailable, nullptr},
      {BleAdapterState::unauthorized, nullptr},
      {BleAdapterState::unknown, nullptr},
  };
  spooler_.queues = {QStringLiteral("counter")};
  for (const Case& c : cases) {
    SCOPED_TRACE(bleAdapterStateName(c.state).toStdString());
    makeManager();
    ble_.state = c.state;
    ble_.calls.clear();
    try {
      awaitTask(connector_->startScan({ConnectionType::BLE, ConnectionType::USB}));
      EXPECT_EQ(c.error, nullptr) << "no error";
    } catch (const DiscoveryError& e) {
      ASSERT_NE(c.error, nullptr) << e.what();
      EXPECT_STREQ(e.what(), c.error);
    }
    EXPECT_TRUE(ble_.calls.empty());
    EXPECT_FALSE(manager_->bleRefreshing());
    const int listings = spooler_.listings;
    ASSERT_TRUE(QTest::qWaitFor([&] { return spooler_.listings > listings; }, 2000));
    EXPECT_EQ(manager_->devices().size(), 1u);
    EXPECT_TRUE(manager_->usbPolling());
  }
}

TEST_F(DiscoveryTest, StopCancelsInOrderAndKeepsTheList) {
  spooler_.queues = {QStringLiteral("counter")};
  awaitTask(connector_->startScan({ConnectionType::BLE, ConnectionType::USB}));
  manager_->upsertDevice(Printer(QStringLiteral("a"), ConnectionType::BLE, QStringLiteral("A")));
  manager_->upsertDevice(Printer(QStringLiteral("b"), ConnectionType::BLE, QStringLiteral("B")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return manager_->devices().size() == 3; }, 2000));
  ble_.calls.clear();
  const size_t publishes = published_.size();

  awaitTask(connector_->stopScan());
  EXPECT_EQ(ble_.calls, (std::vector<std::string>{"cancel watcher a", "cancel watcher b",
                                                  "cancel scanResults", "stopScan"}));
  EXPECT_FALSE(manager_->bleRefreshing());
  EXPECT_FALSE(manager_->usbPolling());
  EXPECT_FALSE(manager_->bleScanning());
  EXPECT_EQ(manager_->watcherCount(), 0u);
  EXPECT_EQ(manager_->devices().size(), 3u);
  const int listings = spooler_.listings;
  QTest::qWait(100);
  EXPECT_EQ(spooler_.listings, listings);
  EXPECT_EQ(published_.size(), publishes);
  // The next listener sees the kept list at the next publish.
  manager_->publishDevices();
  EXPECT_EQ(published_.back().size(), 3u);
}

TEST_F(DiscoveryTest, SendingByConnectionType) {
  spooler_.queues = {QStringLiteral("counter")};
  const Printer queue(QStringLiteral("counter"), ConnectionType::USB, QStringLiteral("counter"));
  EXPECT_TRUE(awaitTask(connector_->connect(queue)));
  awaitTask(connector_->printData(queue, QByteArray("\x1B@", 2)));
  ASSERT_EQ(spooler_.jobs.size(), 1u);
  EXPECT_EQ(spooler_.jobs[0].first, QStringLiteral("counter"));
  // A USB device without a name has no queue to send to.
  EXPECT_THROW(awaitTask(connector_->printData(
                   Printer(std::nullopt, ConnectionType::USB, std::nullopt), QByteArray("x"))),
               DiscoveryError);
  // No address: no connection.
  EXPECT_FALSE(awaitTask(connector_->connect(Printer(std::nullopt, ConnectionType::NETWORK, QStringLiteral("n")))));
  EXPECT_FALSE(awaitTask(connector_->connect(Printer(std::nullopt, ConnectionType::BLE, QStringLiteral("b")))));
  ble_.connected[QStringLiteral("b1")] = true;
  EXPECT_TRUE(awaitTask(connector_->connect(Printer(QStringLiteral("b1"), ConnectionType::BLE, QStringLiteral("b")))));
}

}  // namespace
}  // namespace sorvanta::discovery
