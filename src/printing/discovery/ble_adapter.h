// What the discovery layer uses of the Bluetooth LE library: the adapter's
// state, scanning, the devices the system already knows, and each device's
// connection state. NoBleAdapter stands for a PC without Bluetooth LE
// support: its adapter is unavailable and it sends nothing.
//
// Callbacks and task completions arrive on the UI thread's event loop.
#ifndef SORVANTA_PRINTING_DISCOVERY_BLE_ADAPTER_H_
#define SORVANTA_PRINTING_DISCOVERY_BLE_ADAPTER_H_

#include <QByteArray>
#include <QString>

#include <QCoroTask>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "printing/discovery/subscription.h"

namespace sorvanta::discovery {

enum class BleAdapterState { unknown, unavailable, unauthorized, poweredOn, poweredOff };

// "poweredOn" and so on.
QString bleAdapterStateName(BleAdapterState state);

struct BleDeviceInfo {
  QString id;                   // the library's device identifier
  std::optional<QString> name;  // advertised or system name
};

class BleAdapter {
 public:
  virtual ~BleAdapter() = default;

  virtual QCoro::Task<BleAdapterState> state() = 0;
  // Starting and stopping the adapter's scan; stopping an idle scan is
  // harmless. Errors are thrown.
  virtual QCoro::Task<void> startScan() = 0;
  virtual QCoro::Task<void> stopScan() = 0;
  // Delivers every scan result until cancelled; `onError` gets stream
  // errors.
  virtual std::unique_ptr<Subscription> scanResults(
      std::function<void(const BleDeviceInfo&)> onResult,
      std::function<void(const QString&)> onError) = 0;
  // The devices the operating system already knows.
  virtual QCoro::Task<std::vector<BleDeviceInfo>> systemDevices() = 0;
  // Whether the library reports the device as connected.
  virtual QCoro::Task<bool> isConnected(QString id) = 0;
  // Delivers the device's connection state at every change until cancelled.
  virtual std::unique_ptr<Subscription> connectionState(
      QString id, std::function<void(bool)> onState,
      std::function<void(const QString&)> onError) = 0;

  // Sending: whether the device can take data (connecting when needed),
  // writing the bytes, and disconnecting. None of them throws.
  virtual QCoro::Task<bool> connectDevice(QString id, QString name) = 0;
  virtual QCoro::Task<void> writeData(QString id, QByteArray bytes) = 0;
  virtual QCoro::Task<void> disconnectDevice(QString id) = 0;
};

class NoBleAdapter final : public BleAdapter {
 public:
  QCoro::Task<BleAdapterState> state() override;
  QCoro::Task<void> startScan() override;
  QCoro::Task<void> stopScan() override;
  std::unique_ptr<Subscription> scanResults(std::function<void(const BleDeviceInfo&)>,
                                            std::function<void(const QString&)>) override;
  QCoro::Task<std::vector<BleDeviceInfo>> systemDevices() override;
  QCoro::Task<bool> isConnected(QString id) override;
  std::unique_ptr<Subscription> connectionState(QString id, std::function<void(bool)>,
                                                std::function<void(const QString&)>) override;
  QCoro::Task<bool> connectDevice(QString id, QString name) override;
  QCoro::Task<void> writeData(QString id, QByteArray bytes) override;
  QCoro::Task<void> disconnectDevice(QString id) override;
};

}  // namespace sorvanta::discovery

#endif  // SORVANTA_PRINTING_DISCOVERY_BLE_ADAPTER_H_
