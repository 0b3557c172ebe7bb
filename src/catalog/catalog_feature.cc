#include "catalog/catalog_feature.h"

#include <memory>

#include "catalog/catalog_access.h"
#include "catalog/catalog_services.h"
#include "catalog/categories_controller.h"
#include "catalog/products_controller.h"
#include "data/box_names.h"

namespace sorvanta {
namespace {

// First and second in the staff dialog.
std::vector<PermissionGroup> catalogPermissions() {
  const UserRole admin = UserRole::admin, manager = UserRole::manager,
                 cashier = UserRole::cashier;
  return {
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
}

}  // namespace

Feature catalogFeature(const AppContext& app) {
  SessionController* session = app.session;
  const CatalogServices services = app.services->need<CatalogServices>("catalog");
  Feature feature;
  feature.name = "catalog";
  feature.order = 20;
  feature.controllers = {
      controllerFactory<ProductsController>([session, services] {
        return std::make_unique<ProductsController>(session, dataProductRecords(),
                                                    storedPictureFiles(), PageFeedback::app(),
                                                    services.products);
      }),
      controllerFactory<CategoriesController>([session, services] {
        return std::make_unique<CategoriesController>(session, dataCategoryRecords(),
                                                      PageFeedback::app(), services.categories);
      }),
  };

  PageDescriptor products;
  products.index = 2;
  products.labelKey = QStringLiteral("nav.products");
  products.icon = QStringLiteral("\uf1cc");
  products.permissionKeys = {"items.view"};
  products.page = QUrl(QStringLiteral("qrc:/Sorvanta/Catalog/ProductsPage.qml"));
  products.controller = findController<ProductsController>;
  products.reload = [](Controller& c) { static_cast<ProductsController&>(c).reload(); };
  products.reloadBoxes = {boxes::kItems, boxes::kCategories};

  PageDescriptor categories;
  categories.index = 3;
  categories.labelKey = QStringLiteral("nav.categories");
  categories.icon = QStringLiteral("\ue574");
  categories.permissionKeys = {"categories.view"};
  categories.page = QUrl(QStringLiteral("qrc:/Sorvanta/Catalog/CategoriesPage.qml"));
  categories.controller = findController<CategoriesController>;
  categories.reload = [](Controller& c) { static_cast<CategoriesController&>(c).reload(); };
  categories.reloadBoxes = {boxes::kCategories};

  feature.pages = {products, categories};
  feature.boxes = {boxes::kItems, boxes::kCategories};
  feature.permissions = catalogPermissions();
  return feature;
}

}  // namespace sorvanta
