#include "printing/printers_controller.h"

#include <QDebug>
#include <QPointer>

#include <exception>

#include "app/core/confirm_dialog_service.h"
#include "app/core/log_name.h"
#include "app/core/session_controller.h"
#include "app/core/ui_text.h"
#include "data/clock.h"
#include "data/record_id.h"
#include "printing/discovery/printer_connector.h"
#include "printing/printing_log.h"
#include "printing/receipt_context.h"
#include "printing/receipt_print_service.h"

namespace sorvanta {
namespace {

QCoro::Task<bool> askDeleteConfirmation() {
  const std::optional<bool> answer =
      co_await showConfirmDialog(uiText(QStringLiteral("common.delete_confirm_title")),
                                 uiText(QStringLiteral("common.delete_confirm_message")),
                                 uiText(QStringLiteral("common.delete")));
  co_return answer == true;
}

}  // namespace

PrintersController::PrintersController(Deps deps, QObject* parent)
    : Controller(parent),
      session_(deps.session),
      records_(std::move(deps.records)),
      notify_(deps.notify ? std::move(deps.notify) : snackbarPrintNotifier()),
      confirmDelete_(deps.confirmDelete ? std::move(deps.confirmDelete)
                                        : std::function<QCoro::Task<bool>()>(askDeleteConfirmation)),
      connector_(deps.connector ? deps.connector : &discovery::PrinterConnector::instance()),
      printService_(deps.printService ? deps.printService : &ReceiptPrintService::instance()),
      printers_(new PrinterListModel(this)),
      devices_(new DeviceListModel(this)),
      form_(new PrinterForm(this, this)) {}

PrintersController::~PrintersController() {
  if (!stopped_) printService_->setDefaultPrinterSource({});
}

void PrintersController::onStart() {
  printService_->setDefaultPrinterSource([this] { return defaultPrinter(); });
  reload();
}

void PrintersController::onStop() {
  stopScan();
  printService_->setDefaultPrinterSource({});
  stopped_ = true;
}

void PrintersController::setLoading(bool loading) {
  if (loading_ == loading) return;
  loading_ = loading;
  emit loadingChanged();
}

void PrintersController::setScanning(bool scanning) {
  if (scanning_ == scanning) return;
  scanning_ = scanning;
  emit scanningChanged();
}

void PrintersController::reportError(const char* where, const std::exception& e) {
  qCDebug(lcPrinting).noquote() << operationName(this, where) << "-> error:" << e.what();
  notify_(SnackType::error, "common.error_occurred", 3);
}

std::optional<Printer> PrintersController::defaultPrinter() const {
  for (const Printer& p : printers_->printers()) {
    if (p.isDefault) return p;
  }
  return std::nullopt;
}

QCoro::Task<void> PrintersController::loadPrinters() {
  QPointer<PrintersController> self(this);
  ++pendingLoads_;
  setLoading(true);
  try {
    std::vector<Printer> loaded = co_await records_.getAll();
    if (self && !stopped_) {
      printers_->setPrinters(std::move(loaded));
      emit printersChanged();
    }
  } catch (const std::exception& e) {
    qCDebug(lcPrinting).noquote() << operationName(this, "loadPrinters") << "-> error:" << e.what();
  }
  if (!self) co_return;
  if (--pendingLoads_ == 0) setLoading(false);
}

QCoro::Task<void> PrintersController::startScan() {
  setScanning(true);
  devices_->setDevices({});
  QObject::disconnect(deviceSubscription_);
  deviceSubscription_ = connector_->devicesStream(
      this, [this](const std::vector<discovery::Printer>& list) { devices_->setDevices(list); });
  QPointer<PrintersController> self(this);
  bool failed = false;
  std::vector<discovery::ConnectionType> types{discovery::ConnectionType::BLE,
                                               discovery::ConnectionType::USB};
  try {
    co_await connector_->startScan(std::move(types));
  } catch (const std::exception& e) {
    qCDebug(lcPrinting).noquote() << operationName(this, "startScan") << "-> error:" << e.what();
    failed = true;
  }
  if (failed && self) notify_(SnackType::error, "printer.scan_failed", 3);
}

void PrintersController::stopScan() {
  detachLogged(connector_->stopScan(), "PrintersController:");
  QObject::disconnect(deviceSubscription_);
  deviceSubscription_ = {};
  setScanning(false);
}

QCoro::Task<bool> PrintersController::savePrinter(std::optional<Printer> edited, QString name,
                                                  PrinterProtocol protocol, PaperSize paperSize,
                                                  std::optional<QString> address,
                                                  std::optional<int64_t> port) {
  QPointer<PrintersController> self(this);
  try {
    if (!session_ || !session_->currentStore()) throw NoCurrentStoreError();
    Printer record;
    record.id = edited ? edited->id : RecordId::create().toHexString();
    record.storeId = session_->currentStore()->id;
    record.name = name.toStdString();
    record.protocol = protocol;
    record.paperSize = paperSize;
    if (address) record.address = address->toStdString();
    record.port = port;
    // The first printer of the store is its default: receipts have
    // somewhere to go without a choice among one.
    record.isDefault = edited ? edited->isDefault : printers_->printers().empty();
    record.synced = false;
    record.createdAt = edited ? edited->createdAt : now();
    co_await records_.save(record);
    if (!self) co_return true;
    co_await loadPrinters();
    if (!self) co_return true;
    notify_(SnackType::success, edited ? "printer.updated.success" : "printer.created.success", 3);
    co_return true;
  } catch (const std::exception& e) {
    if (self) reportError("savePrinter", e);
  }
  co_return false;
}

QCoro::Task<void> PrintersController::setDefaultPrinter(Printer printer) {
  QPointer<PrintersController> self(this);
  try {
    const std::vector<Printer> loaded = printers_->printers();
    for (const Printer& p : loaded) {
      if (p.isDefault && p.id != printer.id) co_await records_.save(p.copyWith(false));
    }
    co_await records_.save(printer.copyWith(true));
    if (!self) co_return;
    co_await loadPrinters();
  } catch (const std::exception& e) {
    if (self) reportError("setDefaultPrinter", e);
  }
}

QCoro::Task<void> PrintersController::deletePrinter(std::string id) {
  QPointer<PrintersController> self(this);
  try {
    co_await records_.remove(id);
    if (!self) co_return;
    co_await loadPrinters();
    if (!self) co_return;
    notify_(SnackType::success, "printer.deleted.success", 3);
  } catch (const std::exception& e) {
    if (self) reportError("deletePrinter", e);
  }
}

QCoro::Task<void> PrintersController::confirmAndDelete(Printer printer) {
  QPointer<PrintersController> self(this);
  const bool confirmed = co_await confirmDelete_();
  if (!self || stopped_ || !confirmed) co_return;
  co_await deletePrinter(printer.id);
}

QCoro::Task<void> PrintersController::testPrint(Printer printer) {
  co_await printService_->testPrint(std::move(printer));
}

void PrintersController::reload() { loadPrinters(); }

void PrintersController::openCreate() {
  form_->openFor(std::nullopt);
  emit formRequested();
}

void PrintersController::openEdit(int row) {
  std::optional<Printer> p = printers_->at(row);
  if (!p) return;
  form_->openFor(std::move(p));
  emit formRequested();
}

void PrintersController::requestScan() { startScan(); }

void PrintersController::requestStopScan() { stopScan(); }

void PrintersController::requestSetDefault(int row) {
  if (std::optional<Printer> p = printers_->at(row)) setDefaultPrinter(std::move(*p));
}

void PrintersController::requestDelete(int row) {
  if (std::optional<Printer> p = printers_->at(row)) confirmAndDelete(std::move(*p));
}

void PrintersController::requestTestPrint(int row) {
  if (std::optional<Printer> p = printers_->at(row)) testPrint(std::move(*p));
}

}  // namespace sorvanta
