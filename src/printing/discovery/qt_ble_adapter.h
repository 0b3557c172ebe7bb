// QtBleAdapter: the Bluetooth LE library of the discovery layer on Qt
// Bluetooth. The adapter is the system's default one
// (QBluetoothLocalDevice), the scan a QBluetoothDeviceDiscoveryAgent on the
// low-energy method, and each device we talk to has one
// QLowEnergyController, kept while its link is up.
//
// Without an adapter, or with a Bluetooth service that cannot be reached,
// state() answers unavailable and every device operation fails at once
// (connect throws); nothing blocks or crashes. Every wait on a device is
// bounded: connect, service discovery, a write and a disconnect each give
// up after a time limit of their own.
//
// Identifiers are device addresses ("00:11:22:33:44:55"); any other text
// names no device.
#ifndef SORVANTA_PRINTING_DISCOVERY_QT_BLE_ADAPTER_H_
#define SORVANTA_PRINTING_DISCOVERY_QT_BLE_ADAPTER_H_

#include <QBluetoothDeviceInfo>
#include <QObject>
#include <QPointer>

#include <map>
#include <memory>

#include "printing/discovery/ble_adapter.h"

class QBluetoothDeviceDiscoveryAgent;
class QBluetoothLocalDevice;
class QLowEnergyController;
class QLowEnergyService;

namespace sorvanta::discovery {

class QtBleAdapter final : public QObject, public BleAdapter {
  Q_OBJECT

 public:
  explicit QtBleAdapter(QObject* parent = nullptr);
  ~QtBleAdapter() override;

  QCoro::Task<BleAdapterState> state() override;
  QCoro::Task<void> startScan() override;
  QCoro::Task<void> stopScan() override;
  std::unique_ptr<Subscription> scanResults(std::function<void(const BleDeviceInfo&)> onResult,
                                            std::function<void(const QString&)> onError) override;
  // The devices the system holds a connection to, named as the scan last
  // saw them.
  QCoro::Task<std::vector<BleDeviceInfo>> systemDevices() override;
  QCoro::Task<bool> isConnected(QString id) override;
  std::unique_ptr<Subscription> connectionState(QString id, std::function<void(bool)> onState,
                                                std::function<void(const QString&)> onError) override;
  QCoro::Task<void> connect(QString id) override;
  QCoro::Task<void> disconnect(QString id) override;
  // Connects first when our link to the device is down.
  QCoro::Task<std::vector<BleService>> discoverServices(QString id) override;
  QCoro::Task<void> write(QString id, BleWriteTarget target, QByteArray value) override;

 signals:
  // Our own link to a device came up or went down.
  void linkChanged(const QString& id, bool up);

 private:
  // The system's default adapter; made again while it is not valid, so an
  // adapter plugged in later is found.
  QBluetoothLocalDevice* localDevice();
  QBluetoothDeviceDiscoveryAgent* agent();
  void remember(const QBluetoothDeviceInfo& info);
  // Our controller of the device, made when there is none.
  QLowEnergyController* link(const QString& id);
  // Lets go of the device's controller and its service objects.
  void forget(const QString& id);
  QLowEnergyService* serviceObject(const QString& id, QLowEnergyController* link,
                                   const QString& uuid);

  std::unique_ptr<QBluetoothLocalDevice> local_;
  std::unique_ptr<QBluetoothDeviceDiscoveryAgent> agent_;
  // What the scan reported of each device (name, address type).
  std::map<QString, QBluetoothDeviceInfo> seen_;
  std::map<QString, QPointer<QLowEnergyController>> links_;
  std::map<QString, std::map<QString, QPointer<QLowEnergyService>>> services_;
};

}  // namespace sorvanta::discovery

#endif  // SORVANTA_PRINTING_DISCOVERY_QT_BLE_ADAPTER_H_
