// PrinterManager: the one list of devices the discovery layer has seen,
// published as a stream, and connecting, sending to and disconnecting a
// device by its connection type:
//
//   USB      a print queue (spooler.h): connect answers true; printData
//            sends one raw job to the queue named by the device's name.
//   NETWORK  a TCP printer (network_link.h): connect opens a connection
//            and keeps it; the next printData of that address and port
//            sends every byte on it and closes it (one connection per
//            print, opened anew only when the printer dropped the kept
//            one); disconnect has nothing left to do.
//   BLE      the Bluetooth LE library (ble_adapter.h): connect answers
//            whether the device reported itself connected in time;
//            printData writes kBleChunkSize-byte chunks with response to
//            one characteristic, kBleChunkPause apart.
//
// connect answers false and printData throws whenever the bytes cannot
// reach the queue or printer, whatever the connection type. The layer
// logs its progress and errors to the debug log and shows nothing.
//
// Single-threaded: everything runs on the UI thread's event loop and the
// list changes only between waits.
#ifndef SORVANTA_PRINTING_DISCOVERY_PRINTER_MANAGER_H_
#define SORVANTA_PRINTING_DISCOVERY_PRINTER_MANAGER_H_

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <QCoroTask>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "printing/discovery/ble_adapter.h"
#include "printing/discovery/network_link.h"
#include "printing/discovery/printer.h"
#include "printing/discovery/spooler.h"
#include "printing/discovery/subscription.h"

namespace sorvanta::discovery {

// A receipt goes to a BLE printer in writes of this many bytes (the last
// one may be shorter), each followed by this pause.
inline constexpr int kBleChunkSize = 47;
inline constexpr std::chrono::milliseconds kBleChunkPause{10};

struct ManagerOptions {
  std::chrono::milliseconds usbPollInterval{2000};
  std::chrono::milliseconds bleRefreshInterval{3000};
  // How long a BLE device has, once the library's connect request is
  // over, to report itself connected.
  std::chrono::milliseconds bleConnectTimeout{10000};
  // How long a BLE printer has to confirm one write.
  std::chrono::milliseconds bleWriteTimeout{5000};
  NetworkTimeouts network{};
};

// The errors the layer throws: an empty scan list, a powered-off adapter,
// a USB device without a queue name, a BLE send that did not go through.
class DiscoveryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PrinterManager : public QObject {
  Q_OBJECT

 public:
  PrinterManager(std::unique_ptr<Spooler> spooler, std::unique_ptr<BleAdapter> ble,
                 ManagerOptions options = {}, QObject* parent = nullptr);
  ~PrinterManager() override;

  // The manager of the process, made on first use: the local print server's
  // queues and the system's Bluetooth LE adapter.
  static PrinterManager& instance();

  // The devices, in the order they were first added.
  const std::vector<Printer>& devices() const { return devices_; }

  // Starts the scans of the listed kinds: USB polling first, then the BLE
  // scan (whose start errors are thrown; the polling keeps running).
  // NETWORK finds nothing. An empty list throws "No connection type
  // provided" and starts nothing.
  QCoro::Task<void> scan(std::vector<ConnectionType> types);
  // Stops everything, in this order: the BLE refresh timer, every
  // connection watcher, the BLE scan subscription, the library's scan, the
  // USB polling. A failure ends the sequence and is logged; nothing is
  // thrown. The device list stays.
  QCoro::Task<void> stopScan();

  QCoro::Task<bool> connect(Printer device);
  QCoro::Task<void> printData(Printer device, QByteArray bytes);
  QCoro::Task<void> disconnect(Printer device);

  // Replaces the same device (type and address) in place or appends it;
  // starts a BLE device's connection watcher; publishes.
  void upsertDevice(Printer device);
  // Drops nameless devices from the list for good, then publishes the list
  // without later duplicates of a dedupe key.
  void publishDevices();
  // A BLE device's connection changed (see the .cc for the name rule).
  void updateDeviceState(const QString& address, bool connected,
                         const std::optional<QString>& name);

  // USB polling: lists the queues every usbPollInterval, the first time one
  // interval after the start, and adds each as a USB device; restarts a
  // running polling. A failed listing is logged and adds nothing.
  void startUsbPolling();
  QCoro::Task<void> startBleScan();
  QCoro::Task<void> refreshSystemDevices();
  QCoro::Task<bool> isConnected(QString address);
  void watchConnection(const QString& address, const std::optional<QString>& name);

  // State, for tests and the log.
  bool usbPolling() const { return usbTimer_.isActive(); }
  bool bleRefreshing() const { return bleRefreshTimer_.isActive(); }
  bool bleScanning() const { return bleScan_ != nullptr; }
  size_t watcherCount() const { return watchers_.size(); }

 signals:
  // The broadcast stream: every published list; no replay.
  void devicesPublished(const std::vector<sorvanta::discovery::Printer>& devices);

 private:
  void pollUsb();
  QCoro::Task<bool> connectBle(Printer device);
  QCoro::Task<void> printBle(Printer device, QByteArray bytes);
  QCoro::Task<void> disconnectBle(Printer device);
  // Runs one write and waits for its confirmation within bleWriteTimeout.
  QCoro::Task<void> confirmedWrite(QString address, BleWriteTarget target, QByteArray chunk);
  QCoro::Task<void> addScanResult(BleDeviceInfo info);
  QCoro::Task<void> refreshStep();
  std::optional<size_t> indexOf(const Printer& device) const;
  // The oldest kept connection to the device's address and port that is
  // still open, or null.
  std::unique_ptr<NetworkConnection> takeNetworkLink(const Printer& device);

  static constexpr size_t kMaxKeptLinks = 4;

  std::unique_ptr<Spooler> spooler_;
  std::unique_ptr<BleAdapter> ble_;
  ManagerOptions options_;
  std::vector<Printer> devices_;
  std::unique_ptr<Subscription> bleScan_;
  std::map<QString, std::unique_ptr<Subscription>> watchers_;
  // The connections NETWORK connects opened, by "host:port", oldest first;
  // each is taken by one printData.
  std::map<QString, std::deque<std::unique_ptr<NetworkConnection>>> networkLinks_;
  QTimer usbTimer_;
  QTimer bleRefreshTimer_;
  bool refreshBusy_ = false;
};

}  // namespace sorvanta::discovery

#endif  // SORVANTA_PRINTING_DISCOVERY_PRINTER_MANAGER_H_
