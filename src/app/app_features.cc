#include "app/app_features.h"

#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <memory>

#include "app/built_features.h"
#include "app/feature_links.h"
#include "app/lan_setup_controller.h"
#include "app/shell_pages.h"

namespace sorvanta {

const std::vector<std::string>& shellBoxes() {
  static const std::vector<std::string> boxes = {"store", "users", "notifications"};
  return boxes;
}

AppFeatures::AppFeatures(SessionController* session, ControllerRegistry* registry,
                         SharedDialogs* dialogs)
    : tables_(std::make_shared<FeatureTables>()),
      context_{session, registry, dialogs, &services_, tables_} {
  provideFeatureServices(services_, registry);
  features_ = builtFeatures(context_);
  std::stable_sort(features_.begin(), features_.end(), [](const Feature& a, const Feature& b) {
    return a.order != b.order ? a.order < b.order : std::strcmp(a.name, b.name) < 0;
  });
  const std::vector<QString> problems = tableProblems(features_);
  if (!problems.empty()) {
    QString all;
    for (const QString& problem : problems) all += QStringLiteral("\n  ") + problem;
    qFatal("The features do not fit the shell:%s", qUtf8Printable(all));
  }
  tables_->settingsTabs = gatherSettingsTabs(features_);
  tables_->permissions = gatherPermissions(features_);
}

std::vector<std::string> AppFeatures::boxes() const { return gatherBoxes(shellBoxes(), features_); }

std::vector<RouteDescriptor> appRoutes(const AppFeatures& app, StartupSteps steps) {
  SessionController* session = app.context().session;
  ControllerRegistry* registry = app.context().registry;
  SharedDialogs* dialogs = app.context().dialogs;
  auto shellPage = [](const char* file) {
    return QUrl(QStringLiteral("qrc:/Sorvanta/Shell/") + QLatin1String(file));
  };
  std::vector<RouteDescriptor> routes = {
      {kStartRoute, shellPage("SplashPage.qml"),
       controllerFactory<StartupController>(
           [session, steps] { return std::make_unique<StartupController>(session, steps); })},
      {QStringLiteral("/home"), shellPage("MainLayout.qml"),
       controllerFactory<ShellController>(
           [session, registry, dialogs, table = buildShellTable(app.features())] {
             return std::make_unique<ShellController>(session, registry, table, dialogs);
           })},
      {QStringLiteral("/server-setup"), shellPage("LanSetupPage.qml"),
       controllerFactory<LanSetupController>([] { return std::make_unique<LanSetupController>(); })},
  };
  for (const Feature& feature : app.features()) {
    routes.insert(routes.end(), feature.routes.begin(), feature.routes.end());
  }
  return routes;
}

}  // namespace sorvanta
