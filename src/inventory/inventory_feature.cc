#include "inventory/inventory_feature.h"

namespace sorvanta {

Feature inventoryFeature(const AppContext&) {
  const UserRole admin = UserRole::admin, manager = UserRole::manager;
  Feature feature;
  feature.name = "inventory";
  feature.order = 60;
  feature.pages = {upcomingPage(6, "nav.inventory", 0xe1a1, {"inventory.view"})};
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
