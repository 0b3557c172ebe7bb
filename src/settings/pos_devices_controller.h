// POSDevicesController: the terminals of the store (the settings tab "POS
// Devices") and the terminals the open-shift dialog offers. The store always
// has one: a load that finds none stores "Terminal 1". One instance while
// the main layout is shown; it loads when it starts and does not follow
// LAN change events (the tab reloads when shown).
//
// Creating, editing, (de)activating and deleting need "settings.management"
// (the key of the settings page), checked where each runs; a refused action
// changes nothing and is only logged. Loading needs no key, so the first
// user to reach the main layout gets "Terminal 1".
#ifndef SORVANTA_SETTINGS_POS_DEVICES_CONTROLLER_H_
#define SORVANTA_SETTINGS_POS_DEVICES_CONTROLLER_H_

#include <QPointer>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <optional>
#include <string>
#include <vector>

#include "app/core/list_controller.h"
#include "data/store_records.h"
#include "settings/terminal_records.h"
#include "ui/pos_device_list_model.h"

namespace sorvanta {

class POSDeviceForm;
class SessionController;

class POSDevicesController : public sorvanta::ListController {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("registered by the main layout")
  // Every stored terminal, active or not, in key order.
  Q_PROPERTY(sorvanta::POSDeviceListModel* devices READ devicesModel CONSTANT)
  Q_PROPERTY(int count READ count NOTIFY devicesChanged)
  Q_PROPERTY(sorvanta::POSDeviceForm* form READ form CONSTANT)

 public:
  static constexpr const char* kDefaultName = "Terminal 1";

  // `session`: the signed-in user and the store.
  POSDevicesController(SessionController* session, TerminalRecords records, PageFeedback feedback,
                       QObject* parent = nullptr);
  ~POSDevicesController() override;

  // Reads every terminal; on an empty box stores "Terminal 1" (active, the
  // session store's) and lists it. A failure keeps the list silently.
  QCoro::Task<void> load() override;

  // Stores a new terminal (`existing` none) or the edited one with its id
  // and createdAt, reloads and reports "pos_device.created.success" /
  // "pos_device.updated.success". Gives whether it was stored.
  QCoro::Task<bool> savePOSDevice(std::optional<POSDevice> existing, bool isActive,
                                  QString name);
  // Stores the terminal with isActive inverted and reloads; no message.
  QCoro::Task<void> toggleActive(POSDevice device);
  // Asks "common.delete_confirm_message"; deletes only on confirmation.
  QCoro::Task<void> confirmDelete(POSDevice device);
  // Deletes, reloads (which stores a new "Terminal 1" after the last one
  // went) and reports "pos_device.deleted.success".
  QCoro::Task<void> deletePOSDevice(std::string id);

  // The tab's actions, by row of `devices`.
  Q_INVOKABLE void openCreate();
  Q_INVOKABLE void openEdit(int row);
  Q_INVOKABLE void requestToggleActive(int row);
  Q_INVOKABLE void requestDelete(int row);

  POSDeviceListModel* devicesModel() const { return devices_; }
  int count() const { return devices_->rowCount(); }
  const std::vector<POSDevice>& devices() const { return devices_->devices(); }
  // The active terminals, in list order: what the open-shift dialog offers.
  std::vector<POSDevice> activeDevices() const;
  POSDeviceForm* form() const { return form_; }

 signals:
  void devicesChanged();

 private:
  bool allowed(const char* action) const;
  // The stored terminals; on an empty box "Terminal 1", stored first
  // unless `self` stopped meanwhile. Throws without a store.
  static QCoro::Task<std::vector<POSDevice>> readOrCreate(QPointer<POSDevicesController> self,
                                                          TerminalRecords records);

  SessionController* session_;
  TerminalRecords records_;
  POSDeviceListModel* devices_;
  POSDeviceForm* form_;
};

}  // namespace sorvanta

#endif  // SORVANTA_SETTINGS_POS_DEVICES_CONTROLLER_H_
