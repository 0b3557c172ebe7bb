// ReceiptPrintService: the only place that turns a layout into bytes on a
// printer and tells the user how it went. It picks the default printer
// record, builds the bytes, maps the record to a discovery-layer device and
// drives the connector (connect, send, disconnect).
//
// A print reports success only if the device accepted all of its bytes.
// Anything else (connection refused, spooler refusal, partial write, no
// queue or address) produces one error notification and a false result;
// the discovery layer below never notifies, it only logs.
//
// Event-loop thread only. Concurrent prints are fine: each one makes and
// connects its own device.
#ifndef SORVANTA_PRINTING_RECEIPT_PRINT_SERVICE_H_
#define SORVANTA_PRINTING_RECEIPT_PRINT_SERVICE_H_

#include <QByteArray>

#include <QCoroTask>
#include <functional>
#include <optional>

#include "data/sales_records.h"
#include "data/store_records.h"
#include "printing/discovery/printer.h"
#include "printing/print_notifier.h"
#include "printing/receipt_layouts.h"

namespace sorvanta {

namespace discovery {
class PrinterConnector;
}

// The configured printer that prints, or none.
using DefaultPrinterSource = std::function<std::optional<Printer>()>;

// What the print service works with.
struct PrintServiceDeps {
  // Null: discovery::PrinterConnector::instance().
  discovery::PrinterConnector* connector = nullptr;
  // The context of the current store; throws without one. Empty: the
  // session's (sessionReceiptContext).
  std::function<ReceiptContext()> context;
  // Empty: snackbarPrintNotifier().
  PrintNotifier notify;
  // Empty: no printer is the default until a source is set.
  DefaultPrinterSource defaultPrinter;
};

class ReceiptPrintService {
 public:
  using Deps = PrintServiceDeps;

  explicit ReceiptPrintService(Deps deps = {});

  // The service of the process.
  static ReceiptPrintService& instance();

  // The printer settings provide the default printer while they live.
  void setDefaultPrinterSource(DefaultPrinterSource source);

  // The device that stands for a configured printer: a print queue named by
  // the record's address (usb), a TCP printer at its address and port, 9100
  // when it has none (ethernet), or the Bluetooth LE device of its address.
  static discovery::Printer deviceFor(const Printer& printer);

  // The sale's receipt on the default printer; false with
  // "receipt.no_default_printer" when there is none. A missing store
  // (laying out) is thrown to the caller.
  QCoro::Task<bool> printReceipt(Sale sale, bool isReprint = false);

  // Connects, sends and (without waiting) disconnects. Any failure shows
  // `failureKey` for 3 seconds and answers false.
  QCoro::Task<bool> sendToPrinter(Printer printer, QByteArray bytes,
                                  const char* failureKey = "receipt.print_failed");

  // The test ticket for the printer's paper; a failed send reports
  // "printer.test_print_failed". A missing store is thrown.
  QCoro::Task<bool> printTestTicket(Printer printer);

  // Shows "printer.connecting", prints the test ticket and shows
  // "printer.test_print_success" only when it reached the printer; any
  // failure shows "printer.test_print_failed". Never throws.
  QCoro::Task<void> testPrint(Printer printer);

  // The shift report on the default printer; false with
  // "receipt.no_default_printer" when there is none. A missing store is
  // thrown to the caller.
  QCoro::Task<bool> printShiftReport(CashRegister shift);

 private:
  std::optional<Printer> defaultPrinter() const;

  Deps deps_;
};

}  // namespace sorvanta

#endif  // SORVANTA_PRINTING_RECEIPT_PRINT_SERVICE_H_
