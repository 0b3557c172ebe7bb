#include "customers/customers_feature.h"

#include <memory>

#include "customers/customer_access.h"
#include "customers/customer_services.h"
#include "customers/customers_controller.h"
#include "data/box_names.h"

namespace sorvanta {

Feature customersFeature(const AppContext& app) {
  SessionController* session = app.session;
  const CustomerServices services = app.services->need<CustomerServices>("customers");
  const UserRole admin = UserRole::admin, manager = UserRole::manager,
                 cashier = UserRole::cashier;
  Feature feature;
  feature.name = "customers";
  feature.order = 40;
  feature.controllers = {
      controllerFactory<CustomersController>([session, services] {
        return std::make_unique<CustomersController>(session, dataCustomerAccess(),
                                                     PageFeedback::app(), services.workbooks);
      }),
  };

  PageDescriptor page;
  page.index = 4;
  page.labelKey = QStringLiteral("nav.customers");
  page.icon = QStringLiteral("\ue7fb");  // people
  page.permissionKeys = {"customers.view"};
  page.page = QUrl(QStringLiteral("qrc:/Sorvanta/Customers/CustomersPage.qml"));
  page.controller = findController<CustomersController>;
  page.reload = [](Controller& c) { static_cast<CustomersController&>(c).reload(); };
  // A sale names its customer: a new one on another PC may change a history.
  page.reloadBoxes = {boxes::kCustomers, boxes::kSales};
  feature.pages = {page};

  // The counter's customer picker creates customers without knowing this
  // feature.
  feature.dialogs = {{QStringLiteral("customerEditor"),
                      QUrl(QStringLiteral("qrc:/Sorvanta/Customers/CustomerEditorDialog.qml")),
                      findController<CustomersController>}};
  feature.boxes = {boxes::kCustomers, boxes::kSales};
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
