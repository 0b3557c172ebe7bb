// What the discovery layer uses of the Bluetooth LE library: the adapter's
// state, scanning, the devices the system already knows, each device's
// connection state, and the few GATT operations that carry a receipt
// (connect, list the services, write with response, disconnect).
// QtBleAdapter (qt_ble_adapter.h) is the implementation on Qt Bluetooth;
// the layer's rules (time limits, choice of characteristic, chunking) live
// in PrinterManager, not here.
//
// A device is named by the library's identifier: on Linux its address
// ("00:11:22:33:44:55"). Callbacks and task completions arrive on the UI
// thread's event loop. Failures are thrown as std::exception.
#ifndef SORVANTA_PRINTING_DISCOVERY_BLE_ADAPTER_H_
#define SORVANTA_PRINTING_DISCOVERY_BLE_ADAPTER_H_

#include <QByteArray>
#include <QString>

#include <QCoroTask>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "printing/discovery/subscription.h"

namespace sorvanta::discovery {

enum class BleAdapterState { unknown, unavailable, unauthorized, poweredOn, poweredOff };

// "poweredOn" and so on.
QString bleAdapterStateName(BleAdapterState state);

// An error the Bluetooth library reported.
class BleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  explicit BleError(const QString& text) : std::runtime_error(text.toStdString()) {}
};

struct BleDeviceInfo {
  QString id;                   // the library's device identifier
  std::optional<QString> name;  // advertised or system name
};

struct BleCharacteristic {
  QString uuid;
  bool write = false;                 // takes writes with response
  bool writeWithoutResponse = false;  // takes writes without response
};

struct BleService {
  QString uuid;
  std::vector<BleCharacteristic> characteristics;  // in the device's order
};

// One characteristic of one service of a device.
struct BleWriteTarget {
  QString service;
  QString characteristic;
  friend bool operator==(const BleWriteTarget&, const BleWriteTarget&) = default;
};

class BleAdapter {
 public:
  virtual ~BleAdapter() = default;

  virtual QCoro::Task<BleAdapterState> state() = 0;
  // Starting and stopping the adapter's scan; stopping an idle scan is
  // harmless.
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
  // Delivers the device's connection state at every change until
  // cancelled; several subscriptions to one device may run at once.
  virtual std::unique_ptr<Subscription> connectionState(
      QString id, std::function<void(bool)> onState,
      std::function<void(const QString&)> onError) = 0;

  // Completes once the device is connected; throws when the connection
  // does not come within the library's own time limit.
  virtual QCoro::Task<void> connect(QString id) = 0;
  virtual QCoro::Task<void> disconnect(QString id) = 0;
  // The services of a connected device, in the device's order.
  virtual QCoro::Task<std::vector<BleService>> discoverServices(QString id) = 0;
  // Writes `value` with response; completes when the device confirmed it.
  virtual QCoro::Task<void> write(QString id, BleWriteTarget target, QByteArray value) = 0;
};

}  // namespace sorvanta::discovery

#endif  // SORVANTA_PRINTING_DISCOVERY_BLE_ADAPTER_H_
