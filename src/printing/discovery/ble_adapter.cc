#include "printing/discovery/ble_adapter.h"

#include "printing/discovery/discovery_log.h"


namespace sorvanta::discovery {
namespace {

class NoSubscription final : public Subscription {
 public:
  void cancel() override {}
};

}  // namespace

QString bleAdapterStateName(BleAdapterState state) {
  switch (state) {
    case BleAdapterState::unknown: return QStringLiteral("unknown");
    case BleAdapterState::unavailable: return QStringLiteral("unavailable");
    case BleAdapterState::unauthorized: return QStringLiteral("unauthorized");
    case BleAdapterState::poweredOn: return QStringLiteral("poweredOn");
    case BleAdapterState::poweredOff: return QStringLiteral("poweredOff");
  }
  return {};
}

QCoro::Task<BleAdapterState> NoBleAdapter::state() { co_return BleAdapterState::unavailable; }
QCoro::Task<void> NoBleAdapter::startScan() { co_return; }
QCoro::Task<void> NoBleAdapter::stopScan() { co_return; }

std::unique_ptr<Subscription> NoBleAdapter::scanResults(std::function<void(const BleDeviceInfo&)>,
                                                        std::function<void(const QString&)>) {
  return std::make_unique<NoSubscription>();
}

QCoro::Task<std::vector<BleDeviceInfo>> NoBleAdapter::systemDevices() { co_return {}; }
QCoro::Task<bool> NoBleAdapter::isConnected(QString) { co_return false; }

std::unique_ptr<Subscription> NoBleAdapter::connectionState(QString, std::function<void(bool)>,
                                                            std::function<void(const QString&)>) {
  return std::make_unique<NoSubscription>();
}

QCoro::Task<bool> NoBleAdapter::connectDevice(QString, QString name) {
  qCDebug(lcPrinterDiscovery).noquote() << "Bluetooth LE is not available: cannot connect to" << name;
  co_return false;
}

QCoro::Task<void> NoBleAdapter::writeData(QString, QByteArray) {
  qCDebug(lcPrinterDiscovery).noquote() << "Bluetooth LE is not available: nothing sent";
  co_return;
}

QCoro::Task<void> NoBleAdapter::disconnectDevice(QString) { co_return; }

}  // namespace sorvanta::discovery
