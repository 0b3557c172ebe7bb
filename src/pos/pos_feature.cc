#include "pos/pos_feature.h"

#include "data/box_names.h"

#include <memory>

namespace sorvanta {

Feature posFeature(const AppContext& app, ReceiptPrinter printReceipt,
                   PaymentMethodSource paymentMethods) {
  SessionController* session = app.session;
  Feature feature;
  feature.name = "pos";
  feature.controllers = {
      controllerFactory<PosController>([session, printReceipt, paymentMethods] {
        PosServices services;
        services.session = session;
        services.printReceipt = printReceipt;
        services.paymentMethods = paymentMethods;
        return std::make_unique<PosController>(std::move(services));
      }),
  };

  PageDescriptor page;
  page.index = 1;
  page.labelKey = QStringLiteral("nav.pos");
  page.icon = QStringLiteral("\uf17e");  // point of sale
  page.permissionKeys = {"sales.create"};
  page.page = QUrl(QStringLiteral("qrc:/Sorvanta/Pos/PosPage.qml"));
  page.controller = findController<PosController>;
  page.reload = [](Controller& c) { static_cast<PosController&>(c).refresh(); };
  page.reloadBoxes = {boxes::kItems, boxes::kCategories};
  feature.pages = {page};
  return feature;
}

}  // namespace sorvanta
