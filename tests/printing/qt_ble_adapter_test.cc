// The Qt Bluetooth library on a PC without a Bluetooth adapter (skipped
// where there is one): scanning is quiet and leaves the print queues coming
// in, and a BLE printer fails at once instead of hanging.
#include "printing/discovery/qt_ble_adapter.h"

#include <gtest/gtest.h>

#include <QBluetoothLocalDevice>
#include <QTest>

#include "app/qt_app.h"
#include "data/await_task.h"
#include "printing/discovery/printer_connector.h"
#include "printing/discovery_fakes.h"

namespace sorvanta::discovery {
namespace {

using namespace std::chrono_literals;
using sorvanta::testing::awaitTask;

TEST(QtBleAdapterWithoutAdapter, ScansQuietlyAndFailsSendsAtOnce) {
  sorvanta::testing::qtApp();
  if (!QBluetoothLocalDevice::allDevices().isEmpty()) GTEST_SKIP() << "this PC has an adapter";

  QtBleAdapter adapter;
  EXPECT_EQ(awaitTask(adapter.state()), BleAdapterState::unavailable);
  EXPECT_TRUE(awaitTask(adapter.systemDevices()).empty());
  EXPECT_FALSE(awaitTask(adapter.isConnected(QStringLiteral("00:11:22:33:44:55"))));

  sorvanta::testing::FakeSpoolerState spooler;
  spooler.queues = {QStringLiteral("counter")};
  ManagerOptions options;
  options.usbPollInterval = 20ms;
  PrinterManager manager(std::make_unique<sorvanta::testing::FakeSpooler>(&spooler),
                         std::make_unique<QtBleAdapter>(), options);
  PrinterConnector connector(manager);
  awaitTask(connector.startScan({ConnectionType::BLE, ConnectionType::USB}));
  EXPECT_FALSE(manager.bleScanning());
  EXPECT_TRUE(manager.usbPolling());
  ASSERT_TRUE(QTest::qWaitFor([&] { return manager.devices().size() == 1; }, 5000));

  for (const char* address : {"00:11:22:33:44:55", "not an address"}) {
    SCOPED_TRACE(address);
    const Printer device(QString::fromLatin1(address), ConnectionType::BLE, QStringLiteral("Pocket"));
    EXPECT_FALSE(awaitTask(connector.connect(device)));
    EXPECT_THROW(awaitTask(connector.printData(device, QByteArray("x"))), DiscoveryError);
    awaitTask(connector.disconnect(device));
  }
  awaitTask(connector.stopScan());
  EXPECT_FALSE(manager.usbPolling());
}

}  // namespace
}  // namespace sorvanta::discovery
