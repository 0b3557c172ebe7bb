// PrintersController: the configured printers of the store (box
// "printers"), the default printer every print goes to, and the devices a
// scan finds for the printer form. Registered by the main layout; its start
// hook loads the printers and makes it the print service's source of the
// default printer, its close hook stops a running scan and withdraws that.
//
// Every outcome is reported through the injected notifier: a success key
// per operation, "common.error_occurred" for a failed save, default change
// or delete, "printer.scan_failed" for a scan that could not start. A
// failed load keeps the previous list and shows nothing.
//
// Single-threaded; the operations are coroutines on the UI thread.
#ifndef SORVANTA_PRINTING_PRINTERS_CONTROLLER_H_
#define SORVANTA_PRINTING_PRINTERS_CONTROLLER_H_

#include <QMetaObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <functional>
#include <optional>
#include <string>

#include "app/core/controller.h"
#include "data/store_records.h"
#include "printing/device_list_model.h"
#include "printing/print_notifier.h"
#include "printing/printer_form.h"
#include "printing/printer_list_model.h"
#include "printing/printer_records.h"

namespace sorvanta {

class ReceiptPrintService;
class SessionController;
namespace discovery {
class PrinterConnector;
}

// What the printers controller works with.
struct PrintersControllerDeps {
  // Where the current store comes from.
  SessionController* session = nullptr;
  // The printers' records (repositoryPrinterRecords() in the application).
  PrinterRecords records;
  // Empty: snackbarPrintNotifier().
  PrintNotifier notify;
  // Asks before a delete; only true deletes. Empty: the shell's shared
  // confirmation dialog, with the common delete texts.
  std::function<QCoro::Task<bool>()> confirmDelete;
  // Null: the process's.
  discovery::PrinterConnector* connector = nullptr;
  ReceiptPrintService* printService = nullptr;
};

class PrintersController : public sorvanta::Controller {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Registered by the main layout")
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  Q_PROPERTY(bool scanning READ scanning NOTIFY scanningChanged)
  Q_PROPERTY(sorvanta::PrinterListModel* printers READ printers CONSTANT)
  Q_PROPERTY(sorvanta::DeviceListModel* devices READ devices CONSTANT)
  // The printer dialog's state.
  Q_PROPERTY(sorvanta::PrinterForm* form READ form CONSTANT)

 public:
  using Deps = PrintersControllerDeps;

  explicit PrintersController(Deps deps = {}, QObject* parent = nullptr);
  ~PrintersController() override;

  void onStart() override;
  void onStop() override;

  bool loading() const { return loading_; }
  bool scanning() const { return scanning_; }
  PrinterListModel* printers() const { return printers_; }
  DeviceListModel* devices() const { return devices_; }
  PrinterForm* form() const { return form_; }

  // The first loaded printer marked default, or none (no other printer
  // stands in, even when only one is configured).
  std::optional<Printer> defaultPrinter() const;

  // Replaces the list with every stored printer.
  QCoro::Task<void> loadPrinters();

  // Empties the devices, follows the discovery layer's lists and starts
  // the USB and BLE scans. The scan runs until stopScan(), also when it
  // failed to start.
  QCoro::Task<void> startScan();
  // Stops the scans (without waiting), stops following the lists; the
  // devices keep their last value.
  void stopScan();

  // Saves a new printer (`edited` none: new id, created now, the default
  // when no printer is loaded, else not)
  // or the edited one (its id, default flag and creation time kept), with
  // the current store's id and synced false; reloads and reports
  // "printer.created.success" / "printer.updated.success". True when saved.
  QCoro::Task<bool> savePrinter(std::optional<Printer> edited, QString name,
                                PrinterProtocol protocol, PaperSize paperSize,
                                std::optional<QString> address, std::optional<int64_t> port);
  // Saves every other default printer as not default, then `printer` as
  // the default, one after the other, and reloads. No success message; a
  // failure stops where it is.
  QCoro::Task<void> setDefaultPrinter(Printer printer);
  // Deletes, reloads and reports "printer.deleted.success".
  QCoro::Task<void> deletePrinter(std::string id);
  // deletePrinter after a confirmed question.
  QCoro::Task<void> confirmAndDelete(Printer printer);
  // The print service's test print of the stored printer.
  QCoro::Task<void> testPrint(Printer printer);

  // For the printers tab: the dialog for a new printer or the printer at
  // `row` (the tab shows it on formRequested), and the card menu's actions.
  Q_INVOKABLE void reload();
  Q_INVOKABLE void openCreate();
  Q_INVOKABLE void openEdit(int row);
  Q_INVOKABLE void requestScan();
  Q_INVOKABLE void requestStopScan();
  Q_INVOKABLE void requestSetDefault(int row);
  Q_INVOKABLE void requestDelete(int row);
  Q_INVOKABLE void requestTestPrint(int row);

 signals:
  void loadingChanged();
  void scanningChanged();
  void printersChanged();
  // The tab should show the printer dialog for the form.
  void formRequested();

 private:
  void setLoading(bool loading);
  void setScanning(bool scanning);
  void reportError(const char* where, const std::exception& e);

  SessionController* session_;
  PrinterRecords records_;
  PrintNotifier notify_;
  std::function<QCoro::Task<bool>()> confirmDelete_;
  discovery::PrinterConnector* connector_;
  ReceiptPrintService* printService_;
  PrinterListModel* printers_;
  DeviceListModel* devices_;
  PrinterForm* form_;
  QMetaObject::Connection deviceSubscription_;
  int pendingLoads_ = 0;
  bool loading_ = false;
  bool scanning_ = false;
  bool stopped_ = false;
};

}  // namespace sorvanta

#endif  // SORVANTA_PRINTING_PRINTERS_CONTROLLER_H_
