#include "staff/staff_feature.h"

#include <memory>

#include "staff/login_controller.h"
#include "staff/staff_controller.h"
#include "staff/staff_records.h"

namespace sorvanta {

Feature staffFeature(const AppContext& app) {
  SessionController* session = app.session;
  Feature feature;
  feature.name = "staff";
  feature.routes = {
      {QStringLiteral("/login"), QUrl(QStringLiteral("qrc:/Sorvanta/Staff/PinLoginPage.qml")),
       controllerFactory<LoginController>(
           [session] { return std::make_unique<LoginController>(session); })},
  };
  feature.controllers = {
      controllerFactory<StaffController>(
          [session] { return std::make_unique<StaffController>(session, dataStaffRecords()); }),
  };

  PageDescriptor page;
  page.index = 7;
  page.labelKey = QStringLiteral("nav.staff");
  page.icon = QStringLiteral("\uea67");  // badge
  page.permissionKeys = {"staff.view"};
  page.page = QUrl(QStringLiteral("qrc:/Sorvanta/Staff/StaffPage.qml"));
  page.controller = findController<StaffController>;
  page.reload = [](Controller& c) { static_cast<StaffController&>(c).reload(); };
  // The staff list follows no change events: it reloads when shown.
  feature.pages = {page};
  return feature;
}

}  // namespace sorvanta
