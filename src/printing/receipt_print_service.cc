#include "printing/receipt_print_service.h"

#include <QDebug>

#include <exception>

#include "app/core/session_controller.h"
#include "printing/discovery/printer_connector.h"
#include "printing/printing_log.h"
#include "printing/receipt_builder.h"
#include "printing/receipt_context.h"

namespace sorvanta {
namespace {

std::optional<QString> qsOpt(const std::optional<std::string>& s) {
  if (!s) return std::nullopt;
  return QString::fromStdString(*s);
}

}  // namespace

ReceiptPrintService::ReceiptPrintService(Deps deps) : deps_(std::move(deps)) {
  if (!deps_.connector) deps_.connector = &discovery::PrinterConnector::instance();
  if (!deps_.context) {
    deps_.context = [] { return sessionReceiptContext(SessionController::instance()); };
  }
  if (!deps_.notify) deps_.notify = snackbarPrintNotifier();
}

ReceiptPrintService& ReceiptPrintService::instance() {
  // Never destroyed: the printers' controller withdraws its default-printer
  // source from it when the registry stops it, which may be at process end.
  static ReceiptPrintService* service = new ReceiptPrintService();
  return *service;
}

void ReceiptPrintService::setDefaultPrinterSource(DefaultPrinterSource source) {
  deps_.defaultPrinter = std::move(source);
}

std::optional<Printer> ReceiptPrintService::defaultPrinter() const {
  if (!deps_.defaultPrinter) return std::nullopt;
  return deps_.defaultPrinter();
}

discovery::Printer ReceiptPrintService::deviceFor(const Printer& printer) {
  using discovery::ConnectionType;
  const std::optional<QString> address = qsOpt(printer.address);
  const QString name = QString::fromStdString(printer.name);
  switch (printer.protocol) {
    case PrinterProtocol::usb:
      return discovery::Printer(address, ConnectionType::USB, address);
    case PrinterProtocol::ethernet:
      return discovery::Printer(address, ConnectionType::NETWORK, name)
          .withPort(printer.port ? static_cast<int>(*printer.port)
                                 : discovery::Printer::kDefaultNetworkPort);
    case PrinterProtocol::bluetooth:
      break;
  }
  return discovery::Printer(address, ConnectionType::BLE, name);
}

QCoro::Task<bool> ReceiptPrintService::printReceipt(Sale sale, bool isReprint) {
  const std::optional<Printer> printer = defaultPrinter();
  if (!printer) {
    deps_.notify(SnackType::error, "receipt.no_default_printer", 3);
    co_return false;
  }
  const QByteArray bytes =
      ReceiptBuilder::buildSaleReceipt(deps_.context(), sale, *printer, isReprint);
  co_return co_await sendToPrinter(*printer, bytes);
}

QCoro::Task<bool> ReceiptPrintService::sendToPrinter(Printer printer, QByteArray bytes,
                                                     const char* failureKey) {
  discovery::PrinterConnector* connector = deps_.connector;
  const discovery::Printer device = deviceFor(printer);
  QString failure;
  try {
    if (!co_await connector->connect(device)) {
      failure = QStringLiteral("the printer cannot be reached");
    } else {
      co_await connector->printData(device, bytes);
    }
  } catch (const std::exception& e) {
    failure = QString::fromUtf8(e.what());
  }
  if (!failure.isEmpty()) {
    qCDebug(lcPrinting).noquote() << "ReceiptPrintService: print to" << device.toString()
                       << "failed:" << failure;
    deps_.notify(SnackType::error, failureKey, 3);
    co_return false;
  }
  detachLogged(connector->disconnect(device), "ReceiptPrintService: disconnect failed:");
  co_return true;
}

QCoro::Task<bool> ReceiptPrintService::printTestTicket(Printer printer) {
  const QByteArray bytes = buildTestTicket(deps_.context(), printer.paperSize);
  co_return co_await sendToPrinter(printer, bytes, "printer.test_print_failed");
}

QCoro::Task<void> ReceiptPrintService::testPrint(Printer printer) {
  deps_.notify(SnackType::info, "printer.connecting", 2);
  bool sent = false;
  bool failed = false;
  try {
    sent = co_await printTestTicket(printer);
  } catch (const std::exception& e) {
    qCDebug(lcPrinting).noquote() << "ReceiptPrintService: test print failed:" << e.what();
    failed = true;
  }
  if (failed) {
    deps_.notify(SnackType::error, "printer.test_print_failed", 3);
  } else if (sent) {
    deps_.notify(SnackType::success, "printer.test_print_success", 2);
  }
}

QCoro::Task<bool> ReceiptPrintService::printShiftReport(CashRegister shift) {
  const std::optional<Printer> printer = defaultPrinter();
  if (!printer) {
    deps_.notify(SnackType::error, "receipt.no_default_printer", 3);
    co_return false;
  }
  const QByteArray bytes = buildShiftReport(deps_.context(), shift, *printer);
  co_return co_await sendToPrinter(*printer, bytes);
}

}  // namespace sorvanta
