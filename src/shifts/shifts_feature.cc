#include "shifts/shifts_feature.h"

#include <memory>

#include "data/box_names.h"
#include "shifts/shift_controller.h"
#include "shifts/shift_records.h"

namespace sorvanta {
namespace {

// The keys of shifts, seventh in the staff dialog.
PermissionGroup shiftPermissions() {
  const UserRole admin = UserRole::admin, manager = UserRole::manager,
                 cashier = UserRole::cashier;
  return {70,
          "permission.group_shifts",
          {{"shifts.open", "permission.shift_open", {admin, manager, cashier}},
           {"shifts.close", "permission.shift_close", {admin, manager}},
           {"shifts.cash_in", "permission.shift_cash_in", {admin, manager, cashier}},
           {"shifts.cash_out", "permission.shift_cash_out", {admin, manager, cashier}},
           {"shifts.export", "permission.shift_export", {admin}}}};
}

}  // namespace

Feature shiftsFeature(const AppContext& app) {
  SessionController* session = app.session;
  const ShiftServices services = app.services->need<ShiftServices>("shifts");
  Feature feature;
  feature.name = "shifts";
  feature.order = 80;
  feature.controllers = {
      controllerFactory<ShiftController>([session, services] {
        return std::make_unique<ShiftController>(session, dataShiftRecords(), PageFeedback::app(),
                                                 services);
      }),
  };

  PageDescriptor page;
  page.index = 8;
  page.labelKey = QStringLiteral("nav.shifts");
  page.icon = QStringLiteral("\ue8b5");  // schedule
  page.permissionKeys = {"shifts.open", "shifts.close"};
  page.page = QUrl(QStringLiteral("qrc:/Sorvanta/Shifts/ShiftsPage.qml"));
  page.controller = findController<ShiftController>;
  // Reloads asked for while one runs coalesce into one more.
  page.reload = [](Controller& c) { static_cast<ShiftController&>(c).reload(); };
  page.reloadBoxes = {boxes::kShifts, boxes::kSales, boxes::kCashMovements};
  feature.pages = {page};

  // The point of sale opens a shift without knowing this feature.
  feature.dialogs = {{QStringLiteral("openShift"),
                      QUrl(QStringLiteral("qrc:/Sorvanta/Shifts/OpenShiftDialog.qml")),
                      findController<ShiftController>}};
  feature.boxes = {"shifts", "cash_movements", "sales", "pos_devices"};
  feature.permissions = {shiftPermissions()};
  return feature;
}

}  // namespace sorvanta
