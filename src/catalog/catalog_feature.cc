#include "catalog/catalog_feature.h"

namespace sorvanta {

Feature catalogFeature(const AppContext&) {
  const UserRole admin = UserRole::admin, manager = UserRole::manager,
                 cashier = UserRole::cashier;
  Feature feature;
  feature.name = "catalog";
  feature.order = 20;
  feature.pages = {upcomingPage(2, "nav.products", 0xf1cc, {"items.view"}),
                   upcomingPage(3, "nav.categories", 0xe574, {"categories.view"})};
  feature.boxes = {"items", "categories"};
  // First and second in the staff dialog.
  feature.permissions = {
      {10,
       "permission.group_items",
       {{"items.view", "permission.item_view", {admin, manager, cashier}},
        {"items.create", "permission.item_create", {admin, manager}},
        {"items.update", "permission.item_update", {admin, manager}},
        {"items.delete", "permission.item_delete", {admin}},
        {"items.import_export", "permission.item_import_export", {admin, manager}}}},
      {20,
       "permission.group_categories",
       {{"categories.view", "permission.category_view", {admin, manager}},
        {"categories.create", "permission.category_create", {admin, manager}},
        {"categories.update", "permission.category_update", {admin, manager}},
        {"categories.delete", "permission.category_delete", {admin}},
        {"categories.import_export", "permission.category_import_export", {admin, manager}}}},
  };
  return feature;
}

}  // namespace sorvanta
