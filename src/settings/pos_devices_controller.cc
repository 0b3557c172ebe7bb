#include "settings/pos_devices_controller.h"

#include <stdexcept>

#include "app/core/log_name.h"
#include "app/core/session_controller.h"
#include "data/record_id.h"
#include "settings/pos_device_form.h"
#include "settings/settings_log.h"

namespace sorvanta {

POSDevicesController::POSDevicesController(SessionController* session, TerminalRecords records,
                                           PageFeedback feedback, QObject* parent)
    : ListController(lcSettings(), std::move(feedback), parent),
      session_(session),
      records_(std::move(records)),
      devices_(new POSDeviceListModel(this)),
      form_(new POSDeviceForm(this, this)) {
  watchForm(form_);
}

POSDevicesController::~POSDevicesController() = default;

bool POSDevicesController::allowed(const char* action) const {
  if (session_ && session_->currentUser() &&
      session_->currentUser()->hasPermission("settings.management")) {
    return true;
  }
  qCDebug(log()).noquote() << className(this) + QStringLiteral(": refused") << action;
  return false;
}

std::vector<POSDevice> POSDevicesController::activeDevices() const {
  std::vector<POSDevice> active;
  for (const POSDevice& d : devices())
    if (d.isActive) active.push_back(d);
  return active;
}

QCoro::Task<std::vector<POSDevice>> POSDevicesController::readOrCreate(
    QPointer<POSDevicesController> self, TerminalRecords records) {
  std::vector<POSDevice> devices = co_await records.getAll();
  if (!devices.empty() || !self || self->stopped()) co_return devices;
  SessionController* session = self->session_;
  if (!session || !session->currentStore()) throw std::runtime_error("no store in the session");
  POSDevice first{.id = generateId(),
                  .name = kDefaultName,
                  .storeId = session->currentStore()->id,
                  .isActive = true,
                  .synced = false,
                  .createdAt = now()};
  co_await records.save(first);
  devices.push_back(std::move(first));
  co_return devices;
}

QCoro::Task<void> POSDevicesController::load() {
  std::optional<std::vector<POSDevice>> devices =
      co_await read("load", readOrCreate(this, records_));
  if (!devices) co_return;
  devices_->setDevices(std::move(*devices));
  emit devicesChanged();
}

QCoro::Task<bool> POSDevicesController::savePOSDevice(std::optional<POSDevice> existing,
                                                      bool isActive, QString name) {
  if (!allowed("savePOSDevice")) co_return false;
  if (!session_ || !session_->currentStore()) {
    co_return co_await change("savePOSDevice", refused("no store in the session"));
  }
  POSDevice device{.id = existing ? existing->id : generateId(),
                   .name = name.toStdString(),
                   .storeId = session_->currentStore()->id,
                   .isActive = isActive,
                   .synced = false,
                   .createdAt = existing ? existing->createdAt : now()};
  co_return co_await change("savePOSDevice", records_.save(std::move(device)),
                            existing ? "pos_device.updated.success" : "pos_device.created.success");
}

QCoro::Task<void> POSDevicesController::toggleActive(POSDevice device) {
  if (!allowed("toggleActive")) co_return;
  device.isActive = !device.isActive;
  device.synced = false;
  co_await change("toggleActive", records_.save(std::move(device)));
}

QCoro::Task<void> POSDevicesController::confirmDelete(POSDevice device) {
  if (!allowed("confirmDelete")) co_return;
  const bool yes = co_await confirmed();
  if (yes) co_await deletePOSDevice(device.id);
}

QCoro::Task<void> POSDevicesController::deletePOSDevice(std::string id) {
  if (!allowed("deletePOSDevice")) co_return;
  co_await change("deletePOSDevice", records_.remove(std::move(id)), "pos_device.deleted.success");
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
