#include "pos/pos_feature.h"

#include "data/box_names.h"

#include <memory>

#include "pos/pos_records.h"

namespace sorvanta {
namespace {

// The keys of sales and of the counter, third in the staff dialog.
PermissionGroup salesPermissions() {
  const UserRole admin = UserRole::admin, manager = UserRole::manager,
                 cashier = UserRole::cashier;
  return {30,
          "permission.group_sales",
          {{"sales.view", "permission.sale_view", {admin, manager, cashier}},
           {"sales.create", "permission.sale_create", {admin, manager, cashier}},
           {"sales.update", "permission.sale_update", {admin, manager}},
           {"sales.refund", "permission.sale_refund", {admin, manager, cashier}},
           {"sales.export", "permission.sale_export", {admin, manager}}}};
}

}  // namespace

Feature posFeature(const AppContext& app) {
  SessionController* session = app.session;
  const PosLinks links = app.services->need<PosLinks>("pos");
  Feature feature;
  feature.name = "pos";
  feature.order = 10;
  feature.controllers = {
      controllerFactory<PosController>([session, links] {
        PosServices services;
        services.session = session;
        services.records = dataPosRecords();
        services.loadPresets = CartDiscountForm::storedDiscountPresets();
        services.printReceipt = links.printReceipt;
        services.paymentMethods = links.paymentMethods;
        return std::make_unique<PosController>(std::move(services));
      }),
  };

  PageDescriptor page;
  page.index = kPosPage;
  page.labelKey = QStringLiteral("nav.pos");
  page.icon = QStringLiteral("\uf17e");  // point of sale
  page.permissionKeys = {"sales.create"};
  page.page = QUrl(QStringLiteral("qrc:/Sorvanta/Pos/PosPage.qml"));
  page.controller = findController<PosController>;
  page.reload = [](Controller& c) { static_cast<PosController&>(c).refresh(); };
  page.reloadBoxes = {boxes::kItems, boxes::kCategories};
  feature.pages = {page};
  feature.boxes = {"items", "categories", "customers", "sales", "inventory", "discounts"};
  feature.permissions = {salesPermissions()};
  return feature;
}

}  // namespace sorvanta
