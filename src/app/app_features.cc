#include "app/app_features.h"

#include <memory>

#include "app/feature_links.h"
#include "app/lan_setup_controller.h"
#include "app/shell_pages.h"
#include "pos/pos_feature.h"
#include "printing/printing_feature.h"
#include "settings/settings_feature.h"
#include "setup/setup_feature.h"
#include "shifts/shifts_feature.h"
#include "staff/staff_feature.h"

namespace sorvanta {

std::vector<Feature> appFeatures(const AppContext& app) {
  // The main layout registers the controllers in this order: the point of
  // sale, staff, shifts, then the settings page and its lists (discount presets, payment
  // methods, terminals) and the printers.
  // The settings page hosts the tabs of every feature, known once all are
  // made; its controller asks for them when the main layout opens.
  auto tabs = std::make_shared<std::vector<SettingsTabDescriptor>>();
  std::vector<Feature> features = {
      posFeature(app, saleReceiptPrinter(), activePaymentMethods(app.registry)),
      staffFeature(app),
      shiftsFeature(app, shiftServices(app.registry)),
      settingsFeature(app, [tabs] { return *tabs; }),
      printingFeature(app),
      setupFeature(app),
  };
  *tabs = gatherSettingsTabs(features);
  return features;
}

std::vector<RouteDescriptor> appRoutes(const AppContext& app, const std::vector<Feature>& features,
                                       StartupSteps steps, DashboardSource dashboard) {
  SessionController* session = app.session;
  ControllerRegistry* registry = app.registry;
  auto shellPage = [](const char* file) {
    return QUrl(QStringLiteral("qrc:/Sorvanta/Shell/") + QLatin1String(file));
  };
  std::vector<RouteDescriptor> routes = {
      {kStartRoute, shellPage("SplashPage.qml"),
       controllerFactory<StartupController>(
           [session, steps] { return std::make_unique<StartupController>(session, steps); })},
      {QStringLiteral("/home"), shellPage("MainLayout.qml"),
       controllerFactory<ShellController>(
           [session, registry, dialogs = app.dialogs, table = buildShellTable(features),
            dashboard] {
             return std::make_unique<ShellController>(session, registry, table, dashboard,
                                                      dialogs);
           })},
      {QStringLiteral("/server-setup"), shellPage("LanSetupPage.qml"),
       controllerFactory<LanSetupController>([] { return std::make_unique<LanSetupController>(); })},
  };
  for (const Feature& feature : features) {
    routes.insert(routes.end(), feature.routes.begin(), feature.routes.end());
  }
  return routes;
}

}  // namespace sorvanta
