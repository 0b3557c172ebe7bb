#include "sales/sales_feature.h"

#include <memory>

#include "data/box_names.h"
#include "sales/sales_history_controller.h"

namespace sorvanta {

Feature salesFeature(const AppContext& app) {
  SessionController* session = app.session;
  const SalesServices services = app.services->need<SalesServices>("sales");
  Feature feature;
  feature.name = "sales";
  feature.order = 50;
  feature.controllers = {
      controllerFactory<SalesHistoryController>([session, services] {
        return std::make_unique<SalesHistoryController>(session, dataSalesRecords(),
                                                        PageFeedback::app(), services);
      }),
  };
  PageDescriptor page;
  page.index = 5;
  page.labelKey = QStringLiteral("nav.sales_history");
  page.icon = QStringLiteral("\uef6e");  // receipt
  page.permissionKeys = {"sales.view"};
  page.page = QUrl(QStringLiteral("qrc:/Sorvanta/Sales/SalesHistoryPage.qml"));
  page.controller = findController<SalesHistoryController>;
  page.reload = [](Controller& c) { static_cast<SalesHistoryController&>(c).reload(); };
  page.reloadBoxes = {boxes::kSales};
  feature.pages = {page};
  feature.boxes = {"sales", "items", "inventory"};
  return feature;
}

}  // namespace sorvanta
