#include "printing/printing_feature.h"

#include <memory>

#include "printing/printer_records.h"
#include "printing/printers_controller.h"

namespace sorvanta {

Feature printingFeature(const AppContext& app) {
  SessionController* session = app.session;
  Feature feature;
  feature.name = "printing";
  feature.order = 140;
  feature.controllers = {
      controllerFactory<PrintersController>([session] {
        PrintersController::Deps deps;
        deps.session = session;
        deps.records = repositoryPrinterRecords();
        return std::make_unique<PrintersController>(std::move(deps));
      }),
  };

  SettingsTabDescriptor tab;
  tab.order = 4;
  tab.labelKey = QStringLiteral("printer.title");
  tab.icon = QStringLiteral("\ue8ad");  // print
  tab.page = QUrl(QStringLiteral("qrc:/Sorvanta/Printing/PrintersTab.qml"));
  tab.controller = findController<PrintersController>;
  tab.reload = [](Controller& c) { static_cast<PrintersController&>(c).reload(); };
  feature.settingsTabs = {tab};
  feature.boxes = {"printers"};
  return feature;
}

}  // namespace sorvanta
