#include "printing/discovery/qt_ble_adapter.h"

#include <QBluetoothAddress>
#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothLocalDevice>
#include <QBluetoothUuid>
#include <QLowEnergyController>
#include <QLowEnergyService>
#include <QMetaEnum>

#include <chrono>
#include <vector>

#include "printing/discovery/waker.h"

namespace sorvanta::discovery {
namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kConnectLimit = 10s;
constexpr std::chrono::milliseconds kDiscoveryLimit = 15s;
constexpr std::chrono::milliseconds kDetailsLimit = 10s;
constexpr std::chrono::milliseconds kWriteLimit = 10s;
constexpr std::chrono::milliseconds kDisconnectLimit = 5s;

// Qt signal connections that end together.
class ConnectionsSubscription final : public Subscription {
 public:
  ~ConnectionsSubscription() override { cancel(); }
  void add(QMetaObject::Connection c) { connections_.push_back(std::move(c)); }
  void cancel() override {
    for (QMetaObject::Connection& c : connections_) QObject::disconnect(c);
    connections_.clear();
  }

 private:
  std::vector<QMetaObject::Connection> connections_;
};

template <class E>
QString enumText(E value) {
  return QString::fromLatin1(QMetaEnum::fromType<E>().valueToKey(static_cast<int>(value)));
}

QString idOf(const QBluetoothDeviceInfo& info) {
  return info.address().isNull() ? info.deviceUuid().toString(QUuid::WithoutBraces)
                                  : info.address().toString();
}

bool isLowEnergy(const QBluetoothDeviceInfo& info) {
  return info.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration;
}

bool isUp(QLowEnergyController::ControllerState s) {
  return s == QLowEnergyController::ConnectedState || s == QLowEnergyController::DiscoveringState ||
         s == QLowEnergyController::DiscoveredState;
}

QString uuidText(const QBluetoothUuid& uuid) { return uuid.toString(QUuid::WithoutBraces); }

QBluetoothAddress addressOf(const QString& id) {
  const QBluetoothAddress address(id);
  if (address.isNull()) throw BleError(QStringLiteral("Not a Bluetooth device address: ") + id);
  return address;
}

}  // namespace

QtBleAdapter::QtBleAdapter(QObject* parent) : QObject(parent) {}

QtBleAdapter::~QtBleAdapter() {
  // Our controllers close their links as they go; nothing of ours hears it.
  for (auto& [id, c] : links_) {
    if (!c) continue;
    QObject::disconnect(c, nullptr, this, nullptr);
    delete c.data();
  }
}

QBluetoothLocalDevice* QtBleAdapter::localDevice() {
  if (!local_ || !local_->isValid()) local_ = std::make_unique<QBluetoothLocalDevice>();
  return local_.get();
}

QBluetoothDeviceDiscoveryAgent* QtBleAdapter::agent() {
  if (!agent_) {
    agent_ = std::make_unique<QBluetoothDeviceDiscoveryAgent>();
    // Scan until stopped.
    agent_->setLowEnergyDiscoveryTimeout(0);
    QObject::connect(agent_.get(), &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this,
                     &QtBleAdapter::remember);
    QObject::connect(agent_.get(), &QBluetoothDeviceDiscoveryAgent::deviceUpdated, this,
                     [this](const QBluetoothDeviceInfo& info) { remember(info); });
  }
  return agent_.get();
}

void QtBleAdapter::remember(const QBluetoothDeviceInfo& info) {
  if (isLowEnergy(info)) seen_[idOf(info)] = info;
}

QCoro::Task<BleAdapterState> QtBleAdapter::state() {
  QBluetoothLocalDevice* local = localDevice();
  if (!local->isValid()) co_return BleAdapterState::unavailable;
  co_return local->hostMode() == QBluetoothLocalDevice::HostPoweredOff
      ? BleAdapterState::poweredOff
      : BleAdapterState::poweredOn;
}

QCoro::Task<void> QtBleAdapter::startScan() {
  QBluetoothDeviceDiscoveryAgent* a = agent();
  a->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
  if (a->error() != QBluetoothDeviceDiscoveryAgent::NoError) throw BleError(a->errorString());
  co_return;
}

QCoro::Task<void> QtBleAdapter::stopScan() {
  if (agent_ && agent_->isActive()) agent_->stop();
  co_return;
}

std::unique_ptr<Subscription> QtBleAdapter::scanResults(
    std::function<void(const BleDeviceInfo&)> onResult,
    std::function<void(const QString&)> onError) {
  auto sub = std::make_unique<ConnectionsSubscription>();
  QBluetoothDeviceDiscoveryAgent* a = agent();
  auto deliver = [onResult](const QBluetoothDeviceInfo& info) {
    if (!isLowEnergy(info)) return;
    const QString name = info.name();
    onResult(BleDeviceInfo{idOf(info), name.isEmpty() ? std::nullopt : std::optional(name)});
  };
  sub->add(QObject::connect(a, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this, deliver));
  sub->add(QObject::connect(a, &QBluetoothDeviceDiscoveryAgent::deviceUpdated, this,
                            [deliver](const QBluetoothDeviceInfo& info) { deliver(info); }));
  sub->add(QObject::connect(a, &QBluetoothDeviceDiscoveryAgent::errorOccurred, this,
                            [a, onError] { onError(a->errorString()); }));
  return sub;
}

QCoro::Task<std::vector<BleDeviceInfo>> QtBleAdapter::systemDevices() {
  std::vector<BleDeviceInfo> out;
  QBluetoothLocalDevice* local = localDevice();
  if (!local->isValid()) co_return out;
  for (const QBluetoothAddress& address : local->connectedDevices()) {
    BleDeviceInfo d{address.toString(), std::nullopt};
    if (auto it = seen_.find(d.id); it != seen_.end() && !it->second.name().isEmpty()) {
      d.name = it->second.name();
    }
    out.push_back(std::move(d));
  }
  co_return out;
}

QCoro::Task<bool> QtBleAdapter::isConnected(QString id) {
  if (auto it = links_.find(id); it != links_.end() && it->second) {
    const QLowEnergyController::ControllerState s = it->second->state();
    if (isUp(s)) co_return true;
    if (s == QLowEnergyController::ClosingState) co_return false;
  }
  const QBluetoothAddress address(id);
  if (address.isNull()) co_return false;
  QBluetoothLocalDevice* local = localDevice();
  co_return local->isValid() && local->connectedDevices().contains(address);
}

std::unique_ptr<Subscription> QtBleAdapter::connectionState(
    QString id, std::function<void(bool)> onState, std::function<void(const QString&)> onError) {
  auto sub = std::make_unique<ConnectionsSubscription>();
  sub->add(QObject::connect(this, &QtBleAdapter::linkChanged, this,
                            [id, onState](const QString& which, bool up) {
                              if (which == id) onState(up);
                            }));
  const QBluetoothAddress address(id);
  QBluetoothLocalDevice* local = localDevice();
  if (!address.isNull() && local->isValid()) {
    sub->add(QObject::connect(local, &QBluetoothLocalDevice::deviceConnected, this,
                              [address, onState](const QBluetoothAddress& a) {
                                if (a == address) onState(true);
                              }));
    sub->add(QObject::connect(local, &QBluetoothLocalDevice::deviceDisconnected, this,
                              [address, onState](const QBluetoothAddress& a) {
                                if (a == address) onState(false);
                              }));
    sub->add(QObject::connect(local, &QBluetoothLocalDevice::errorOccurred, this,
                              [onError](QBluetoothLocalDevice::Error e) { onError(enumText(e)); }));
  }
  return sub;
}

QLowEnergyController* QtBleAdapter::link(const QString& id) {
  if (auto it = links_.find(id); it != links_.end() && it->second) return it->second;
  QBluetoothDeviceInfo info;
  if (auto it = seen_.find(id); it != seen_.end()) {
    info = it->second;
  } else {
    info = QBluetoothDeviceInfo(addressOf(id), QString(), 0);
    info.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
  }
  QLowEnergyController* c = QLowEnergyController::createCentral(info, this);
  QObject::connect(c, &QLowEnergyController::connected, this, [this, id] { emit linkChanged(id, true); });
  QObject::connect(c, &QLowEnergyController::disconnected, this, [this, id] {
    services_.erase(id);
    emit linkChanged(id, false);
  });
  links_[id] = c;
  return c;
}

void QtBleAdapter::forget(const QString& id) {
  services_.erase(id);
  if (auto it = links_.find(id); it != links_.end()) {
    if (it->second) it->second->deleteLater();
    links_.erase(it);
  }
}

QCoro::Task<void> QtBleAdapter::connect(QString id) {
  QPointer<QLowEnergyController> c = link(id);
  Waker waker;
  QString error;
  bool dropped = false;
  QObject::connect(c, &QLowEnergyController::stateChanged, &waker,
                   [&](QLowEnergyController::ControllerState s) {
                     if (s == QLowEnergyController::UnconnectedState) dropped = true;
                     waker.wake();
                   });
  QObject::connect(c, &QLowEnergyController::errorOccurred, &waker, [&] {
    error = c->errorString();
    waker.wake();
  });
  // A link still closing is let go of before a new one is asked for.
  if (c->state() == QLowEnergyController::ClosingState) {
    waker.start(kDisconnectLimit);
    while (c && c->state() == QLowEnergyController::ClosingState && !waker.expired()) {
      co_await waker.next();
    }
    dropped = false;
  }
  if (!c) throw BleError(QStringLiteral("The link to the device was closed"));
  if (isUp(c->state())) co_return;
  if (c->state() == QLowEnergyController::UnconnectedState) c->connectToDevice();
  const auto settled = [&] { return !c || isUp(c->state()) || dropped || !error.isEmpty(); };
  waker.start(kConnectLimit);
  while (!settled() && !waker.expired()) co_await waker.next();
  if (c && isUp(c->state())) co_return;
  forget(id);
  if (!error.isEmpty()) throw BleError(error);
  throw BleError(settled() ? QStringLiteral("The device closed the connection")
                         : QStringLiteral("The device did not connect in time"));
}

QCoro::Task<void> QtBleAdapter::disconnect(QString id) {
  auto it = links_.find(id);
  if (it == links_.end() || !it->second) co_return;
  QPointer<QLowEnergyController> c = it->second;
  bool closed = c->state() == QLowEnergyController::UnconnectedState;
  if (!closed) {
    Waker waker;
    QObject::connect(c, &QLowEnergyController::stateChanged, &waker, &Waker::wake);
    c->disconnectFromDevice();
    waker.start(kDisconnectLimit);
    while (c && c->state() != QLowEnergyController::UnconnectedState && !waker.expired()) {
      co_await waker.next();
    }
    closed = !c || c->state() == QLowEnergyController::UnconnectedState;
  }
  // Whatever happened, the next connect starts on a fresh controller.
  if (c) forget(id);
  if (!closed) throw BleError(QStringLiteral("The device did not disconnect in time"));
}

QLowEnergyService* QtBleAdapter::serviceObject(const QString& id, QLowEnergyController* link,
                                               const QString& uuid) {
  QPointer<QLowEnergyService>& slot = services_[id][uuid];
  if (!slot) slot = link->createServiceObject(QBluetoothUuid(uuid), link);
  return slot;
}

QCoro::Task<std::vector<BleService>> QtBleAdapter::discoverServices(QString id) {
  co_await connect(id);
  QPointer<QLowEnergyController> c = link(id);
  if (c->state() != QLowEnergyController::DiscoveredState) {
    Waker waker;
    QObject::connect(c, &QLowEnergyController::stateChanged, &waker, &Waker::wake);
    QObject::connect(c, &QLowEnergyController::discoveryFinished, &waker, &Waker::wake);
    QObject::connect(c, &QLowEnergyController::errorOccurred, &waker, &Waker::wake);
    if (c->state() == QLowEnergyController::ConnectedState) c->discoverServices();
    const auto over = [&] {
      return !c || c->state() == QLowEnergyController::DiscoveredState ||
             c->state() == QLowEnergyController::UnconnectedState;
    };
    waker.start(kDiscoveryLimit);
    while (!over() && !waker.expired()) co_await waker.next();
  }
  if (!c || c->state() != QLowEnergyController::DiscoveredState) {
    throw BleError(QStringLiteral("The device's services could not be read"));
  }

  std::vector<BleService> out;
  for (const QBluetoothUuid& uuid : c->services()) {
    QPointer<QLowEnergyService> s = serviceObject(id, c, uuidText(uuid));
    if (!s) continue;
    if (s->state() == QLowEnergyService::RemoteService) s->discoverDetails();
    Waker waker;
    QObject::connect(s, &QLowEnergyService::stateChanged, &waker, &Waker::wake);
    QObject::connect(s, &QLowEnergyService::errorOccurred, &waker, &Waker::wake);
    const auto over = [&] {
      return !s || s->state() == QLowEnergyService::RemoteServiceDiscovered ||
             s->state() == QLowEnergyService::InvalidService ||
             s->error() != QLowEnergyService::NoError;
    };
    waker.start(kDetailsLimit);
    while (!over() && !waker.expired()) co_await waker.next();
    if (!c) throw BleError(QStringLiteral("The link to the device was closed"));
    // A service whose details cannot be read offers nothing to write to.
    if (!s || s->state() != QLowEnergyService::RemoteServiceDiscovered) continue;
    BleService service{uuidText(uuid), {}};
    for (const QLowEnergyCharacteristic& ch : s->characteristics()) {
      const QLowEnergyCharacteristic::PropertyTypes p = ch.properties();
      service.characteristics.push_back(
          BleCharacteristic{uuidText(ch.uuid()), p.testFlag(QLowEnergyCharacteristic::Write),
                            p.testFlag(QLowEnergyCharacteristic::WriteNoResponse)});
    }
    out.push_back(std::move(service));
  }
  co_return out;
}

QCoro::Task<void> QtBleAdapter::write(QString id, BleWriteTarget target, QByteArray value) {
  QPointer<QLowEnergyService> s;
  if (auto it = services_.find(id); it != services_.end()) {
    if (auto found = it->second.find(target.service); found != it->second.end()) s = found->second;
  }
  if (!s || s->state() != QLowEnergyService::RemoteServiceDiscovered) {
    throw BleError(QStringLiteral("The printer's service is not ready"));
  }
  const QLowEnergyCharacteristic ch = s->characteristic(QBluetoothUuid(target.characteristic));
  if (!ch.isValid()) throw BleError(QStringLiteral("The printer has no such characteristic"));

  Waker waker;
  bool written = false;
  QString error;
  QObject::connect(s, &QLowEnergyService::characteristicWritten, &waker,
                   [&](const QLowEnergyCharacteristic& c, const QByteArray& v) {
                     if (c.uuid() == ch.uuid() && v == value) written = true;
                     waker.wake();
                   });
  QObject::connect(s, &QLowEnergyService::errorOccurred, &waker,
                   [&](QLowEnergyService::ServiceError e) {
                     if (e != QLowEnergyService::NoError) error = enumText(e);
                     waker.wake();
                   });
  QObject::connect(s, &QLowEnergyService::stateChanged, &waker, &Waker::wake);
  s->writeCharacteristic(ch, value, QLowEnergyService::WriteWithResponse);
  const auto over = [&] {
    return written || !error.isEmpty() || !s ||
           s->state() != QLowEnergyService::RemoteServiceDiscovered;
  };
  waker.start(kWriteLimit);
  while (!over() && !waker.expired()) co_await waker.next();
  if (written) co_return;
  throw BleError(error.isEmpty() ? QStringLiteral("The write was not confirmed") : error);
}

}  // namespace sorvanta::discovery
