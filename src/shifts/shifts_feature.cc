#include "shifts/shifts_feature.h"

#include <memory>

#include "data/box_names.h"
#include "shifts/shift_controller.h"

namespace sorvanta {

Feature shiftsFeature(const AppContext& app, ShiftServices services) {
  SessionController* session = app.session;
  Feature feature;
  feature.name = "shifts";
  feature.controllers = {
      controllerFactory<ShiftController>([session, services] {
        return std::make_unique<ShiftController>(session, std::nullopt, PageFeedback{}, services);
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
  return feature;
}

}  // namespace sorvanta
