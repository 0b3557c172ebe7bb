#include "printing/discovery/printer_connector.h"

namespace sorvanta::discovery {

PrinterConnector& PrinterConnector::instance() {
  // Never destroyed, like the manager: controllers that the registry stops
  // when the process ends still reach it.
  static PrinterConnector* connector = new PrinterConnector(PrinterManager::instance());
  return *connector;
}

QMetaObject::Connection PrinterConnector::devicesStream(
    QObject* context, std::function<void(const std::vector<Printer>&)> listener) {
  return QObject::connect(manager_, &PrinterManager::devicesPublished, context,
                          [listener = std::move(listener)](const std::vector<Printer>& devices) {
                            listener(devices);
                          });
}

}  // namespace sorvanta::discovery
