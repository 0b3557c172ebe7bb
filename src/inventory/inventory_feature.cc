#include "inventory/inventory_feature.h"

#include <memory>

#include "inventory/inventory_controller.h"
#include "inventory/inventory_records.h"

namespace sorvanta {

Feature inventoryFeature(const AppContext& app) {
  SessionController* session = app.session;
  const UserRole admin = UserRole::admin, manager = UserRole::manager;
  Feature feature;
  feature.name = "inventory";
  feature.order = 60;
  feature.controllers = {
      controllerFactory<InventoryController>([session] {
        return std::make_unique<InventoryController>(session, dataInventoryRecords(),
                                                     PageFeedback::app());
      }),
  };

  PageDescriptor page;
  page.index = 6;
  page.labelKey = QStringLiteral("nav.inventory");
  page.icon = QString(QChar(0xe1a1));  // inventory
  page.permissionKeys = {"inventory.view"};
  page.page = QUrl(QStringLiteral("qrc:/Sorvanta/Inventory/InventoryPage.qml"));
  page.controller = findController<InventoryController>;
  page.reload = [](Controller& c) { static_cast<InventoryController&>(c).reload(); };
  // A sale, an adjustment or an import on any PC changes these.
  page.reloadBoxes = {"inventory", "items"};
  feature.pages = {page};
  feature.boxes = {"inventory", "items"};
  // Fourth in the staff dialog.
  feature.permissions = {
      {40,
       "permission.group_inventory",
       {{"inventory.view", "permission.inventory_view", {admin, manager}},
        {"inventory.adjust", "permission.inventory_adjust", {admin, manager}}}},
  };
  return feature;
}

}  // namespace sorvanta
