#include "staff/staff_feature.h"

#include <memory>

#include "staff/login_controller.h"
#include "staff/staff_controller.h"
#include "staff/staff_records.h"

namespace sorvanta {
namespace {

// The keys of staff management, eighth in the staff dialog. Nobody gets
// "staff.delete" by default: only the owner, or a member granted it.
PermissionGroup staffPermissions() {
  const UserRole admin = UserRole::admin, manager = UserRole::manager;
  return {80,
          "permission.group_staff",
          {{"staff.view", "permission.staff_view", {admin, manager}},
           {"staff.create", "permission.staff_create", {admin}},
           {"staff.update", "permission.staff_update", {admin}},
           {"staff.delete", "permission.staff_delete", {}}}};
}

}  // namespace

Feature staffFeature(const AppContext& app) {
  SessionController* session = app.session;
  std::shared_ptr<const FeatureTables> tables = app.tables;
  Feature feature;
  feature.name = "staff";
  feature.order = 70;
  feature.routes = {
      {QStringLiteral("/login"), QUrl(QStringLiteral("qrc:/Sorvanta/Staff/PinLoginPage.qml")),
       controllerFactory<LoginController>(
           [session] { return std::make_unique<LoginController>(session); })},
  };
  feature.controllers = {
      // The staff dialog offers the keys of every feature.
      controllerFactory<StaffController>([session, tables] {
        return std::make_unique<StaffController>(session, dataStaffRecords(), PageFeedback::app(),
                                                 tables->permissions);
      }),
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
  feature.boxes = {"users"};
  feature.permissions = {staffPermissions()};
  return feature;
}

}  // namespace sorvanta
