// PrinterConnector: the discovery layer as the rest of the program sees
// it. Every call is forwarded to one PrinterManager; the print service and
// the printer settings share the process's connector (instance()).
#ifndef SORVANTA_PRINTING_DISCOVERY_PRINTER_CONNECTOR_H_
#define SORVANTA_PRINTING_DISCOVERY_PRINTER_CONNECTOR_H_

#include <QByteArray>
#include <QMetaObject>
#include <QObject>

#include <QCoroTask>
#include <functional>
#include <vector>

#include "printing/discovery/printer.h"
#include "printing/discovery/printer_manager.h"

namespace sorvanta::discovery {

class PrinterConnector {
 public:
  explicit PrinterConnector(PrinterManager& manager) : manager_(&manager) {}

  // The connector of the process, on PrinterManager::instance().
  static PrinterConnector& instance();

  PrinterManager& manager() const { return *manager_; }

  // Subscribes `listener` to the device lists published from now on (no
  // replay), until `context` is destroyed or the returned connection is
  // disconnected.
  QMetaObject::Connection devicesStream(
      QObject* context, std::function<void(const std::vector<Printer>&)> listener);

  QCoro::Task<void> startScan(std::vector<ConnectionType> types) {
    return manager_->scan(std::move(types));
  }
  QCoro::Task<void> stopScan() { return manager_->stopScan(); }
  QCoro::Task<bool> connect(Printer device) { return manager_->connect(std::move(device)); }
  QCoro::Task<void> printData(Printer device, QByteArray bytes) {
    return manager_->printData(std::move(device), std::move(bytes));
  }
  QCoro::Task<void> disconnect(Printer device) { return manager_->disconnect(std::move(device)); }

 private:
  PrinterManager* manager_;
};

}  // namespace sorvanta::discovery

#endif  // SORVANTA_PRINTING_DISCOVERY_PRINTER_CONNECTOR_H_
