// PrinterManager's Bluetooth LE side: the scan with its periodic refresh of
// the system's devices, the connection watchers, and connecting, writing
// to and disconnecting a BLE printer.
#include <QPointer>

#include <exception>

#include "printing/discovery/manager_text.h"
#include "printing/discovery/printer_manager.h"
#include "printing/discovery/waker.h"

namespace sorvanta::discovery {
namespace {

using detail::errorText;
using detail::hasText;
using detail::log;
using detail::trimmedOrNone;

QString flagText(bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); }

// The first characteristic that takes writes with response of the last
// service that has one; writes without response alone do not count.
std::optional<BleWriteTarget> writeTarget(const std::vector<BleService>& services) {
  std::optional<BleWriteTarget> chosen;
  for (const BleService& service : services) {
    for (const BleCharacteristic& c : service.characteristics) {
      if (c.write) {
        chosen = BleWriteTarget{service.uuid, c.uuid};
        break;
      }
    }
  }
  return chosen;
}

struct WriteOutcome {
  bool done = false;
  std::exception_ptr error;
};

// Awaits the write and records how it ended.
QCoro::Task<void> runWrite(QCoro::Task<void> write, std::shared_ptr<Waker> waker,
                           std::shared_ptr<WriteOutcome> outcome) {
  try {
    co_await write;
  } catch (...) {
    outcome->error = std::current_exception();
  }
  outcome->done = true;
  waker->wake();
}

}  // namespace

QCoro::Task<void> PrinterManager::startBleScan() {
  try {
    if (bleScan_) {
      bleScan_->cancel();
      bleScan_.reset();
    }
    const BleAdapterState state = co_await ble_->state();
    if (state == BleAdapterState::poweredOn) {
      co_await refreshSystemDevices();
      bleRefreshTimer_.stop();
      bleRefreshTimer_.start(options_.bleRefreshInterval);
      co_await ble_->stopScan();
      co_await ble_->startScan();
      log(QStringLiteral("Started BLE scan"));
      publishDevices();
      bleScan_ = ble_->scanResults(
          [this](const BleDeviceInfo& info) {
            if (hasText(info.name)) addScanResult(info);
          },
          [](const QString& error) { log(QStringLiteral("BLE scan error: ") + error); });
    } else {
      log(QStringLiteral("Bluetooth is not powered on. Current state: ") +
          bleAdapterStateName(state));
      if (state == BleAdapterState::poweredOff) {
        throw DiscoveryError("Bluetooth is turned off. Please enable Bluetooth.");
      }
    }
  } catch (const std::exception& e) {
    log(QStringLiteral("Failed to start BLE scan: ") + errorText(e));
    throw;
  }
}

QCoro::Task<void> PrinterManager::addScanResult(BleDeviceInfo info) {
  QPointer<PrinterManager> self(this);
  const bool connected = co_await isConnected(info.id);
  if (!self) co_return;
  upsertDevice(Printer(info.id, ConnectionType::BLE, info.name, connected));
}

QCoro::Task<void> PrinterManager::refreshStep() {
  try {
    co_await refreshSystemDevices();
  } catch (const std::exception& e) {
    log(QStringLiteral("Failed to refresh BLE devices: ") + errorText(e));
  }
}

QCoro::Task<void> PrinterManager::refreshSystemDevices() {
  if (refreshBusy_) co_return;
  refreshBusy_ = true;
  QPointer<PrinterManager> self(this);
  std::exception_ptr failure;
  try {
    try {
      const std::vector<BleDeviceInfo> known = co_await ble_->systemDevices();
      for (const BleDeviceInfo& d : known) {
        if (d.id.isEmpty() || !self) continue;
        const bool connected = co_await isConnected(d.id);
        if (self) upsertDevice(Printer(d.id, ConnectionType::BLE, trimmedOrNone(d.name), connected));
      }
    } catch (const std::exception& e) {
      log(QStringLiteral("Failed to synchronize system BLE devices: ") + errorText(e));
    }
    std::vector<Printer> ble;
    if (self) {
      for (const Printer& d : devices_) {
        if (d.connectionType() == ConnectionType::BLE && hasText(d.address())) ble.push_back(d);
      }
    }
    for (const Printer& d : ble) {
      const bool connected = co_await isConnected(*d.address());
      if (!self) break;
      if (d.isConnected() != std::optional<bool>(connected)) {
        upsertDevice(Printer(d.address(), ConnectionType::BLE, d.name(), connected, d.vendorId(),
                             d.productId()));
      }
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (self) refreshBusy_ = false;
  if (failure) std::rethrow_exception(failure);
}

QCoro::Task<bool> PrinterManager::isConnected(QString address) {
  try {
    co_return co_await ble_->isConnected(address);
  } catch (const std::exception& e) {
    log(QStringLiteral("Failed to fetch BLE state for ") + address + QStringLiteral(": ") +
        errorText(e));
  }
  co_return false;
}

void PrinterManager::watchConnection(const QString& address, const std::optional<QString>& name) {
  if (watchers_.count(address)) return;
  watchers_[address] = ble_->connectionState(
      address, [this, address, name](bool connected) { updateDeviceState(address, connected, name); },
      [address](const QString& error) {
        log(QStringLiteral("BLE connection stream error for ") + address + QStringLiteral(": ") +
            error);
      });
}

QCoro::Task<bool> PrinterManager::connectBle(Printer device) {
  if (!hasText(device.address())) {
    log(QStringLiteral("Device address is null"));
    co_return false;
  }
  const QString address = *device.address();
  const QString name = device.name().value_or(QString());
  QPointer<PrinterManager> self(this);
  bool already = false;
  bool failed = false;
  try {
    watchConnection(address, device.name());
    already = co_await isConnected(address);
  } catch (const std::exception& e) {
    log(QStringLiteral("Failed to connect to BLE device: ") + errorText(e));
    failed = true;
  }
  if (failed || !self) co_return false;
  if (already) {
    updateDeviceState(address, true, device.name());
    log(QStringLiteral("Device ") + name + QStringLiteral(" is already connected"));
    co_return true;
  }

  // The device's own report that it is connected, within the time limit
  // that starts once the library's connect request is over.
  log(QStringLiteral("Connecting to BLE device ") + name + QStringLiteral(" at ") + address);
  auto waker = std::make_shared<Waker>();
  auto reported = std::make_shared<bool>(false);
  std::unique_ptr<Subscription> changes;
  bool connected = false;
  try {
    changes = ble_->connectionState(
        address,
        [waker, reported, name](bool on) {
          log(QStringLiteral("Connection state changed for device ") + name + QStringLiteral(": ") +
              flagText(on));
          if (on && !*reported) {
            *reported = true;
            waker->wake();
          }
        },
        [address](const QString& error) {
          log(QStringLiteral("BLE connection stream error for ") + address + QStringLiteral(": ") +
              error);
        });
    co_await ble_->connect(address);
    waker->start(options_.bleConnectTimeout);
    while (!*reported && !waker->expired()) co_await waker->next();
    connected = *reported;
    if (!connected) log(QStringLiteral("Connection to device ") + name + QStringLiteral(" timed out"));
    if (self) updateDeviceState(address, connected, device.name());
  } catch (const std::exception& e) {
    log(QStringLiteral("Error connecting to device: ") + errorText(e));
    connected = false;
  }
  if (changes) changes->cancel();
  co_return connected;
}

QCoro::Task<void> PrinterManager::printBle(Printer device, QByteArray bytes) {
  if (!hasText(device.address())) {
    log(QStringLiteral("Device address is null"));
    throw DiscoveryError("Device address is null");
  }
  const QString address = *device.address();
  QPointer<PrinterManager> self(this);
  QString failure;
  try {
    const std::vector<BleService> services = co_await ble_->discoverServices(address);
    if (const std::optional<BleWriteTarget> target = writeTarget(services)) {
      for (qsizetype at = 0; at < bytes.size() && self; at += kBleChunkSize) {
        QByteArray chunk = bytes.mid(at, kBleChunkSize);
        co_await confirmedWrite(address, *target, std::move(chunk));
        co_await pause(kBleChunkPause);
      }
    } else {
      failure = QStringLiteral("No write characteristic found");
      log(failure);
    }
  } catch (const std::exception& e) {
    failure = errorText(e);
    log(QStringLiteral("Failed to print data to device ") + failure);
  }
  if (!failure.isEmpty()) throw DiscoveryError(failure.toStdString());
}

QCoro::Task<void> PrinterManager::confirmedWrite(QString address, BleWriteTarget target,
                                                 QByteArray chunk) {
  // The write runs on its own, so a write the printer never confirms does
  // not hold the send beyond the time limit.
  auto waker = std::make_shared<Waker>();
  auto outcome = std::make_shared<WriteOutcome>();
  runWrite(ble_->write(address, std::move(target), std::move(chunk)), waker, outcome);
  waker->start(options_.bleWriteTimeout);
  while (!outcome->done && !waker->expired()) co_await waker->next();
  if (!outcome->done) throw DiscoveryError("The printer did not confirm a write");
  if (outcome->error) std::rethrow_exception(outcome->error);
}

QCoro::Task<void> PrinterManager::disconnectBle(Printer device) {
  if (!hasText(device.address())) co_return;
  try {
    QPointer<PrinterManager> self(this);
    co_await ble_->disconnect(*device.address());
    if (self) updateDeviceState(*device.address(), false, device.name());
    log(QStringLiteral("Disconnected from device ") + device.name().value_or(QString()));
  } catch (const std::exception& e) {
    log(QStringLiteral("Failed to disconnect device: ") + errorText(e));
  }
}

}  // namespace sorvanta::discovery
