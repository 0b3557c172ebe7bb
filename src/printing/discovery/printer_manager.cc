#include "printing/discovery/printer_manager.h"

#include <QPointer>

#include <algorithm>
#include <exception>
#include <set>

#include "printing/discovery/cups_spooler.h"
#include "printing/discovery/discovery_log.h"
#include "printing/discovery/manager_text.h"
#include "printing/discovery/qt_ble_adapter.h"

namespace sorvanta::discovery {
namespace {

using detail::errorText;
using detail::hasText;
using detail::log;
using detail::trimmedOrNone;

bool has(const std::vector<ConnectionType>& types, ConnectionType t) {
  return std::find(types.begin(), types.end(), t) != types.end();
}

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
      new PrinterManager(std::make_unique<CupsSpooler>(), std::make_unique<QtBleAdapter>());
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
    case ConnectionType::BLE:
      co_return co_await connectBle(std::move(device));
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
      co_await printBle(std::move(device), std::move(bytes));
      co_return;
  }
}

QCoro::Task<void> PrinterManager::disconnect(Printer device) {
  if (device.connectionType() == ConnectionType::BLE) co_await disconnectBle(std::move(device));
}

}  // namespace sorvanta::discovery
