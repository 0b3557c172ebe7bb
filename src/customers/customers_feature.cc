#include "customers/customers_feature.h"

namespace sorvanta {

Feature customersFeature(const AppContext&) {
  const UserRole admin = UserRole::admin, manager = UserRole::manager,
                 cashier = UserRole::cashier;
  Feature feature;
  feature.name = "customers";
  feature.order = 40;
  feature.pages = {upcomingPage(4, "nav.customers", 0xe7fb, {"customers.view"})};
  feature.boxes = {"customers"};
  // Fifth in the staff dialog.
  feature.permissions = {
      {50,
       "permission.group_customers",
       {{"customers.view", "permission.customer_view", {admin, manager, cashier}},
        {"customers.create", "permission.customer_create", {admin, manager, cashier}},
        {"customers.update", "permission.customer_update", {admin, manager}},
        {"customers.delete", "permission.customer_delete", {admin}},
        {"customers.import_export", "permission.customer_import_export", {admin, manager}}}},
  };
  return feature;
}

}  // namespace sorvanta
