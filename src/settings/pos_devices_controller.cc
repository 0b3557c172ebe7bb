#include "settings/pos_devices_controller.h"

#include <QDebug>
#include <QPointer>

#include <exception>
#include <stdexcept>

#include "app/core/session_controller.h"
#include "app/core/ui_text.h"
#include "data/record_id.h"
#include "settings/pos_device_form.h"

namespace sorvanta {
namespace {

QString text(const char* key) { return uiText(QString::fromUtf8(key)); }

void logError(const char* operation, const std::exception& e) {
  qDebug().noquote() << "POSDevicesController." << operation << "() -> error:" << e.what();
}

}  // namespace

POSDevicesController::POSDevicesController(SessionController* session,
                                           std::optional<TerminalRecords> records,
                                           PageFeedback feedback, QObject* parent)
    : Controller(parent),
      session_(session),
      records_(records ? std::move(*records) : dataTerminalRecords()),
      feedback_(feedback.orApp()),
      devices_(new POSDeviceListModel(this)),
      form_(new POSDeviceForm(this, this)) {}

POSDevicesController::~POSDevicesController() = default;

void POSDevicesController::onStart() { load(); }

void POSDevicesController::onStop() {
  stopped_ = true;
  form_->closeForm();
}

void POSDevicesController::reload() { load(); }

void POSDevicesController::setLoading(bool loading) {
  if (loading == loading_) return;
  loading_ = loading;
  emit loadingChanged();
}

void POSDevicesController::reportError() {
  feedback_.notify(SnackType::error, text("common.error_occurred"));
}

bool POSDevicesController::allowed(const char* action) const {
  if (session_ && session_->currentUser() &&
      session_->currentUser()->hasPermission("settings.management")) {
    return true;
  }
  qDebug().noquote() << "POSDevicesController: refused" << action;
  return false;
}

std::vector<POSDevice> POSDevicesController::activeDevices() const {
  std::vector<POSDevice> active;
  for (const POSDevice& d : devices())
    if (d.isActive) active.push_back(d);
  return active;
}

QCoro::Task<void> POSDevicesController::load() {
  QPointer<POSDevicesController> self(this);
  const TerminalRecords records = records_;  // only locals are touched while waiting
  setLoading(true);
  try {
    std::vector<POSDevice> devices = co_await records.getAll();
    if (!self || stopped_) co_return;
    if (devices.empty()) {
      if (!session_ || !session_->currentStore()) throw std::runtime_error("no store in the session");
      POSDevice first{.id = generateId(),
                      .name = kDefaultName,
                      .storeId = session_->currentStore()->id,
                      .isActive = true,
                      .synced = false,
                      .createdAt = now()};
      co_await records.save(first);
      if (!self || stopped_) co_return;
      devices.push_back(std::move(first));
    }
    devices_->setDevices(std::move(devices));
    emit devicesChanged();
  } catch (const std::exception& e) {
    if (!self || stopped_) co_return;
    logError("load", e);
  }
  setLoading(false);
}

QCoro::Task<bool> POSDevicesController::savePOSDevice(std::optional<POSDevice> existing,
                                                      bool isActive, QString name) {
  if (!allowed("savePOSDevice")) co_return false;
  QPointer<POSDevicesController> self(this);
  const TerminalRecords records = records_;
  try {
    if (!session_ || !session_->currentStore()) throw std::runtime_error("no store in the session");
    POSDevice device{.id = existing ? existing->id : generateId(),
                     .name = name.toStdString(),
                     .storeId = session_->currentStore()->id,
                     .isActive = isActive,
                     .synced = false,
                     .createdAt = existing ? existing->createdAt : now()};
    co_await records.save(std::move(device));
    if (!self || stopped_) co_return true;
    co_await load();
    if (!self || stopped_) co_return true;
    feedback_.notify(SnackType::success, text(existing ? "pos_device.updated.success"
                                                       : "pos_device.created.success"));
    co_return true;
  } catch (const std::exception& e) {
    logError("savePOSDevice", e);
  }
  if (self && !stopped_) reportError();
  co_return false;
}

QCoro::Task<void> POSDevicesController::toggleActive(POSDevice device) {
  if (!allowed("toggleActive")) co_return;
  QPointer<POSDevicesController> self(this);
  const TerminalRecords records = records_;
  device.isActive = !device.isActive;
  device.synced = false;
  try {
    co_await records.save(std::move(device));
  } catch (const std::exception& e) {
    logError("toggleActive", e);
    if (self && !stopped_) reportError();
    co_return;
  }
  if (self && !stopped_) co_await load();
}

QCoro::Task<void> POSDevicesController::confirmDelete(POSDevice device) {
  if (!allowed("confirmDelete")) co_return;
  QPointer<POSDevicesController> self(this);
  const PageFeedback feedback = feedback_;
  const std::optional<bool> confirmed =
      co_await feedback.confirm(text("common.delete_confirm_title"),
                                text("common.delete_confirm_message"), text("common.delete"));
  if (!self || stopped_ || confirmed != true) co_return;
  co_await deletePOSDevice(device.id);
}

QCoro::Task<void> POSDevicesController::deletePOSDevice(std::string id) {
  if (!allowed("deletePOSDevice")) co_return;
  QPointer<POSDevicesController> self(this);
  const TerminalRecords records = records_;
  try {
    co_await records.remove(std::move(id));
    if (!self || stopped_) co_return;
    co_await load();
    if (!self || stopped_) co_return;
    feedback_.notify(SnackType::success, text("pos_device.deleted.success"));
    co_return;
  } catch (const std::exception& e) {
    logError("deletePOSDevice", e);
  }
  if (self && !stopped_) reportError();
}

void POSDevicesController::openCreate() {
  if (!allowed("openCreate")) return;
  form_->openFor(std::nullopt);
  emit formRequested();
}

void POSDevicesController::openEdit(int row) {
  const POSDevice* device = devices_->at(row);
  if (!device || !allowed("openEdit")) return;
  form_->openFor(*device);
  emit formRequested();
}

void POSDevicesController::requestToggleActive(int row) {
  if (const POSDevice* device = devices_->at(row)) toggleActive(*device);
}

void POSDevicesController::requestDelete(int row) {
  if (const POSDevice* device = devices_->at(row)) confirmDelete(*device);
}

}  // namespace sorvanta
