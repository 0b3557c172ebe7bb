#include "settings/settings_feature.h"

#include <memory>

#include "settings/discounts_controller.h"
#include "settings/payment_methods_controller.h"
#include "settings/pos_devices_controller.h"
#include "app/core/sync_events.h"
#include "settings/settings_controller.h"
#include "settings/store_settings_controller.h"

namespace sorvanta {
namespace {

// A tab that loads nothing when selected.
SettingsTabDescriptor plainTab(int order, const char* labelKey, char16_t icon, const char* page) {
  SettingsTabDescriptor tab;
  tab.order = order;
  tab.labelKey = QString::fromLatin1(labelKey);
  tab.icon = QString(QChar(icon));
  tab.page = QUrl(QStringLiteral("qrc:/Sorvanta/Settings/") + QLatin1String(page));
  return tab;
}

// A tab whose list reloads when the tab is selected.
template <class T>
SettingsTabDescriptor listTab(int order, const char* labelKey, char16_t icon, const char* page) {
  SettingsTabDescriptor tab = plainTab(order, labelKey, icon, page);
  tab.controller = findController<T>;
  tab.reload = [](Controller& c) { static_cast<T&>(c).reload(); };
  return tab;
}

// The settings key, last in the staff dialog.
PermissionGroup settingsPermissions() {
  return {90,
          "permission.group_settings",
          {{"settings.management", "permission.settings_management", {UserRole::admin}}}};
}

}  // namespace

Feature settingsFeature(const AppContext& app) {
  SessionController* session = app.session;
  const ControllerRegistry* registry = app.registry;
  std::shared_ptr<const FeatureTables> tables = app.tables;
  const SettingsLinks links = app.services->need<SettingsLinks>("settings");
  Feature feature;
  feature.name = "settings";
  feature.order = 100;
  feature.controllers = {
      // The page hosts the tabs of every feature, gathered once all are made.
      controllerFactory<SettingsController>([registry, tables] {
        return std::make_unique<SettingsController>(registry, tables->settingsTabs,
                                                    inLanClientMode);
      }),
      controllerFactory<StoreSettingsController>([session, links] {
        return std::make_unique<StoreSettingsController>(
            dataStoreSettingsDeps(session, links.findCountry));
      }),
      controllerFactory<DiscountsController>([session] {
        return std::make_unique<DiscountsController>(session, dataDiscountRecords(),
                                                     PageFeedback::app());
      }),
      controllerFactory<PaymentMethodsController>([session] {
        return std::make_unique<PaymentMethodsController>(session, dataPaymentMethodRecords(),
                                                          PageFeedback::app());
      }),
      controllerFactory<POSDevicesController>([session] {
        return std::make_unique<POSDevicesController>(session, dataTerminalRecords(),
                                                      PageFeedback::app());
      }),
  };
  SettingsTabDescriptor general = plainTab(0, "settings.general", 0xe8b8, "GeneralSettingsTab.qml");
  general.controller = findController<StoreSettingsController>;
  feature.settingsTabs = {
      general,
      listTab<DiscountsController>(1, "nav.discounts", 0xe54e, "DiscountsTab.qml"),
      listTab<PaymentMethodsController>(2, "nav.payment_methods", 0xef63,
                                        "PaymentMethodsTab.qml"),
      listTab<POSDevicesController>(3, "pos_device.title", 0xf17e, "POSDevicesTab.qml"),
      // After the printers (4) and the backup (5).
      plainTab(6, "lan.network_settings", 0xeb2f, "LanSettingsSection.qml"),
  };

  PageDescriptor page;
  page.index = 10;
  page.labelKey = QStringLiteral("nav.settings");
  page.icon = QStringLiteral("\ue8b8");  // settings
  page.permissionKeys = {"settings.management"};
  page.page = QUrl(QStringLiteral("qrc:/Sorvanta/Settings/SettingsPage.qml"));
  page.controller = findController<SettingsController>;
  // Showing the page reloads the list of the tab it opens on.
  page.reload = [](Controller& c) { static_cast<SettingsController&>(c).refreshSelected(); };
  feature.pages = {page};
  feature.boxes = {"store", "discounts", "payment_methods", "pos_devices"};
  feature.permissions = {settingsPermissions()};
  return feature;
}

}  // namespace sorvanta
