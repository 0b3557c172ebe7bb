#include "backup/backup_feature.h"

#include <memory>

#include "app/core/confirm_dialog_service.h"
#include "backup/backup_controller.h"
#include "backup/backup_service.h"
#include "lan/lan_role.h"

namespace sorvanta {
namespace {

std::optional<Restarter>& restarterForTesting() {
  static std::optional<Restarter> restarter;
  return restarter;
}

}  // namespace

void setBackupRestarterForTesting(std::optional<Restarter> restarter) {
  restarterForTesting() = std::move(restarter);
}

Feature backupFeature(const AppContext&) {
  Feature feature;
  feature.name = "backup";
  feature.order = 160;
  feature.controllers = {
      controllerFactory<BackupController>([] {
        Restarter restarter = restarterForTesting().value_or(
            Restarter::app([] { LanRole::stop(); }, [] { LanRole::start(); }));
        auto service =
            std::make_shared<BackupService>(BackupEnvironment::app(std::move(restarter)));
        BackupController::Options options;
        options.confirm = [](ConfirmRequest request) {
          return ConfirmDialogService::instance().ask(std::move(request));
        };
        return std::make_unique<BackupController>(BackupActions::of(std::move(service)),
                                                  PageFeedback::app(), std::move(options));
      }),
  };

  SettingsTabDescriptor tab;
  tab.order = 5;
  tab.labelKey = QStringLiteral("settings.backup_restore");
  tab.icon = QStringLiteral("\ue8ba");  // settings backup restore
  tab.page = QUrl(QStringLiteral("qrc:/Sorvanta/Backup/BackupRestoreTab.qml"));
  tab.controller = findController<BackupController>;
  tab.reload = [](Controller& c) { static_cast<BackupController&>(c).reload(); };
  tab.offeredToLanClient = false;
  feature.settingsTabs = {tab};
  return feature;
}

}  // namespace sorvanta
