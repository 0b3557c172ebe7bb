#include "settings/settings_feature.h"

#include <memory>

#include "settings/discounts_controller.h"
#include "settings/payment_methods_controller.h"
#include "settings/pos_devices_controller.h"

namespace sorvanta {
namespace {

// A tab whose list reloads when the tab is selected.
template <class T>
SettingsTabDescriptor listTab(int order, const char* labelKey) {
  SettingsTabDescriptor tab;
  tab.order = order;
  tab.labelKey = QString::fromLatin1(labelKey);
  // No QML tab yet.
  tab.controller = findController<T>;
  tab.reload = [](Controller& c) { static_cast<T&>(c).reload(); };
  return tab;
}

}  // namespace

Feature settingsFeature(const AppContext& app) {
  SessionController* session = app.session;
  Feature feature;
  feature.name = "settings";
  feature.controllers = {
      controllerFactory<DiscountsController>(
          [session] { return std::make_unique<DiscountsController>(session); }),
      controllerFactory<PaymentMethodsController>(
          [session] { return std::make_unique<PaymentMethodsController>(session); }),
      controllerFactory<POSDevicesController>(
          [session] { return std::make_unique<POSDevicesController>(session); }),
  };
  feature.settingsTabs = {
      listTab<DiscountsController>(1, "nav.discounts"),
      listTab<PaymentMethodsController>(2, "nav.payment_methods"),
      listTab<POSDevicesController>(3, "pos_device.title"),
  };

  PageDescriptor page;
  page.index = 10;
  page.labelKey = QStringLiteral("nav.settings");
  page.icon = QStringLiteral("\ue8b8");  // settings
  page.permissionKeys = {"settings.management"};
  // No QML page and no page controller yet: the entry shows "coming soon".
  // Once the settings page has its controller, its reload reloads the
  // selected tab through that tab's descriptor.
  feature.pages = {page};
  return feature;
}

}  // namespace sorvanta
