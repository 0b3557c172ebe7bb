#include "setup/setup_feature.h"

#include <memory>

#include "setup/setup_controller.h"

namespace sorvanta {

Feature setupFeature(const AppContext& app) {
  SessionController* session = app.session;
  Feature feature;
  feature.name = "setup";
  feature.boxes = {"store", "users"};
  feature.routes = {
      {QStringLiteral("/setup"), QUrl(QStringLiteral("qrc:/Sorvanta/Setup/SetupWizardPage.qml")),
       controllerFactory<SetupController>(
           [session] { return std::make_unique<SetupController>(session); })},
  };
  return feature;
}

}  // namespace sorvanta
