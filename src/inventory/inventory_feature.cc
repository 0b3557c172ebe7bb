#include "inventory/inventory_feature.h"

namespace sorvanta {

Feature inventoryFeature(const AppContext&) {
  const UserRole admin = UserRole::admin, manager = UserRole::manager;
  Feature feature;
  feature.name = "inventory";
  feature.order = 60;
  PageDescriptor page;
  page.index = 6;
  page.labelKey = QStringLiteral("nav.inventory");
  page.icon = QStringLiteral("\ue1a1");  // inventory
  page.permissionKeys = {"inventory.view"};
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
