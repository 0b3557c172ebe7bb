#include "printing/discovery/printer_manager.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>
#include <exception>
#include <set>

#include "printing/discovery/cups_spooler.h"

namespace sorvanta::discovery {
namespace {

void log(const QString& line) { qDebug().noquote() << line; }

QString errorText(const std::exception& e) { return QString::fromStdString(e.what()); }

bool has(const std::vector<ConnectionType>& types, ConnectionType t) {
  return std::find(types.begin(), types.end(), t) != types.end();
}

// The trimmed text, or none when it is empty.
std::optional<QString> trimmedOrNone(const std::optional<QString>& s) {
  if (!s) return std::nullopt;
  const QString t = s->trimmed();
  if (t.isEmpty()) return std::nullopt;
  return t;
}

bool hasText(const std::optional<QString>& s) { return s && !s->isEmpty(); }

QString networkKey(const Printer& device) {
  return device.address().value_or(QString()).trimmed() + QLatin1Char(':') +
         QString::number(device.port());
}

}  // namespace

PrinterManager::PrinterManager(std::unique_ptr<Spooler> spooler, std::unique_ptr<BleAdapter> ble,
                               ManagerOptions options, QObject* parent)
    : QObject(parent), spooler_(std::move(spooler)), ble_(std::move(ble)), options_(options) {
  QObject::connect(&usbTimer_, &QTimer::timeout, this, &PrinterManager::pollUsb);
  QObject::connect(&bleRefreshTimer_, &QTimer::timeout, this, [this] { refreshStep(); });
}

PrinterManager::~PrinterManager() = default;

PrinterManager& PrinterManager::instance() {
  static PrinterManager* manager =
      new PrinterManager(std::make_unique<CupsSpooler>(), std::make_unique<NoBleAdapter>());
  return *manager;
}

std::optional<size_t> PrinterManager::indexOf(const Printer& device) const {
  for (size_t i = 0; i < devices_.size(); ++i) {
    if (devices_[i].sameDeviceAs(device)) return i;
  }
  return std::nullopt;
}

void PrinterManager::upsertDevice(Printer device) {
  if (std::optional<size_t> i = indexOf(device)) {
    devices_[*i] = device;
  } else {
    devices_.push_back(device);
  }
  if (device.connectionType() == ConnectionType::BLE && hasText(device.address())) {
    watchConnection(*device.address(), device.name());
  }
  publishDevices();
}

void PrinterManager::publishDevices() {
  std::erase_if(devices_, [](const Printer& d) { return !hasText(d.name()); });
  std::set<QString> seen;
  std::erase_if(devices_, [&seen](const Printer& d) { return !seen.insert(d.dedupeKey()).second; });
  emit devicesPublished(devices_);
}

void PrinterManager::updateDeviceState(const QString& address, bool connected,
                                       const std::optional<QString>& name) {
  auto it = std::find_if(devices_.begin(), devices_.end(), [&](const Printer& d) {
    return d.connectionType() == ConnectionType::BLE && d.address() == address;
  });
  if (it == devices_.end()) {
    upsertDevice(Printer(address, ConnectionType::BLE, trimmedOrNone(name), connected));
    return;
  }
  // A name the device already has wins over the one reported with the
  // change; an empty one never replaces a name.
  std::optional<QString> newName = trimmedOrNone(it->name());
  if (!newName) newName = trimmedOrNone(name);
  if (!newName) newName = it->name();
  if (it->isConnected() == std::optional<bool>(connected) && it->name() == newName) return;
  *it = it->copyWith(connected, newName);
  publishDevices();
}

QCoro::Task<void> PrinterManager::scan(std::vector<ConnectionType> types) {
  if (types.empty()) throw DiscoveryError("No connection type provided");
  if (has(types, ConnectionType::USB)) startUsbPolling();
  if (has(types, ConnectionType::BLE)) co_await startBleScan();
}

QCoro::Task<void> PrinterManager::stopScan() {
  try {
    bleRefreshTimer_.stop();
    auto watchers = std::move(watchers_);
    watchers_.clear();
    for (auto& [address, watcher] : watchers) watcher->cancel();
    if (bleScan_) {
      bleScan_->cancel();
      bleScan_.reset();
    }
    co_await ble_->stopScan();
    usbTimer_.stop();
  } catch (const std::exception& e) {
    log(QStringLiteral("Failed to stop scanning for devices: ") + errorText(e));
  }
}

void PrinterManager::startUsbPolling() {
  usbTimer_.stop();
  usbTimer_.start(options_.usbPollInterval);
}

void PrinterManager::pollUsb() {
  std::vector<QString> names;
  try {
    names = spooler_->queueNames();
  } catch (const std::exception& e) {
    log(errorText(e) + QStringLiteral(" [USB Connection]"));
    return;
  }
  for (const QString& name : names) {
    upsertDevice(Printer(name, ConnectionType::USB, name, true, name, QStringLiteral("N/A")));
  }
  publishDevices();
}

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

QCoro::Task<bool> PrinterManager::connect(Printer device) {
  switch (device.connectionType()) {
    case ConnectionType::USB:
      co_return true;
    case ConnectionType::NETWORK: {
      if (!hasText(device.address())) {
        log(QStringLiteral("Device address is null"));
        co_return false;
      }
      QPointer<PrinterManager> self(this);
      std::unique_ptr<NetworkConnection> link =
          co_await NetworkConnection::open(*device.address(), device.port(), options_.network);
      if (!link || !self) co_return link != nullptr;
      std::deque<std::unique_ptr<NetworkConnection>>& kept = networkLinks_[networkKey(device)];
      // Connections nobody printed on (a caller that never sent) go first.
      while (kept.size() >= kMaxKeptLinks) kept.pop_front();
      kept.push_back(std::move(link));
      co_return true;
    }
    case ConnectionType::BLE: {
      if (!hasText(device.address())) {
        log(QStringLiteral("Device address is null"));
        co_return false;
      }
      const QString address = *device.address();
      watchConnection(address, device.name());
      QPointer<PrinterManager> self(this);
      const bool connected = co_await ble_->connectDevice(address, device.name().value_or(QString()));
      if (self) updateDeviceState(address, connected, device.name());
      co_return connected;
    }
  }
  co_return false;
}

std::unique_ptr<NetworkConnection> PrinterManager::takeNetworkLink(const Printer& device) {
  const auto found = networkLinks_.find(networkKey(device));
  if (found == networkLinks_.end()) return nullptr;
  std::deque<std::unique_ptr<NetworkConnection>>& kept = found->second;
  std::unique_ptr<NetworkConnection> link;
  while (!kept.empty() && !link) {
    link = std::move(kept.front());
    kept.pop_front();
    if (!link->isOpen()) link.reset();  // the printer dropped it meanwhile
  }
  if (kept.empty()) networkLinks_.erase(found);
  return link;
}

QCoro::Task<void> PrinterManager::printData(Printer device, QByteArray bytes) {
  switch (device.connectionType()) {
    case ConnectionType::USB:
      if (!hasText(device.name())) throw DiscoveryError("The device names no print queue");
      spooler_->printRawJob(*device.name(), bytes);
      co_return;
    case ConnectionType::NETWORK: {
      std::unique_ptr<NetworkConnection> link = takeNetworkLink(device);
      if (!link) {
        co_await sendTcp(device.address().value_or(QString()), device.port(), std::move(bytes),
                         options_.network);
        co_return;
      }
      co_await link->sendAndClose(std::move(bytes));
      co_return;
    }
    case ConnectionType::BLE:
      if (!hasText(device.address())) {
        log(QStringLiteral("Device address is null"));
        co_return;
      }
      co_await ble_->writeData(*device.address(), std::move(bytes));
      co_return;
  }
}

QCoro::Task<void> PrinterManager::disconnect(Printer device) {
  if (device.connectionType() != ConnectionType::BLE || !hasText(device.address())) co_return;
  try {
    QPointer<PrinterManager> self(this);
    co_await ble_->disconnectDevice(*device.address());
    if (self) updateDeviceState(*device.address(), false, device.name());
    log(QStringLiteral("Disconnected from device ") + device.name().value_or(QString()));
  } catch (const std::exception& e) {
    log(QStringLiteral("Failed to disconnect device: ") + errorText(e));
  }
}

}  // namespace sorvanta::discovery
