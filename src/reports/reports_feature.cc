#include "reports/reports_feature.h"

#include <memory>

#include "app/core/session_controller.h"
#include "data/box_names.h"
#include "reports/dashboard_controller.h"
#include "reports/report_records.h"
#include "reports/reports_controller.h"

namespace sorvanta {
namespace {

// The keys of reports, sixth in the staff dialog.
PermissionGroup reportPermissions() {
  const UserRole admin = UserRole::admin, manager = UserRole::manager;
  return {60,
          "permission.group_reports",
          {{"reports.view", "permission.report_view", {admin, manager}},
           {"reports.generate", "permission.report_generate", {admin, manager}}}};
}

}  // namespace

Feature reportsFeature(const AppContext& app) {
  SessionController* session = app.session;
  Feature feature;
  feature.name = "reports";
  feature.order = 90;
  feature.controllers = {
      controllerFactory<DashboardController>([session] {
        return std::make_unique<DashboardController>(session, dataReportRecords());
      }),
      controllerFactory<ReportsController>([session] {
        std::function<int()> decimals = [session] { return sessionCurrencyDecimals(session); };
        return std::make_unique<ReportsController>(dataReportRecords(), std::function<Instant()>(),
                                                   std::move(decimals));
      }),
  };

  // Every role but cashier sees it (no key) and starts on it.
  PageDescriptor dashboard;
  dashboard.index = kDashboardPage;
  dashboard.labelKey = QStringLiteral("nav.dashboard");
  dashboard.icon = QStringLiteral("\ue871");  // dashboard
  dashboard.page = QUrl(QStringLiteral("qrc:/Sorvanta/Reports/DashboardPage.qml"));
  dashboard.controller = findController<DashboardController>;
  dashboard.reload = [](Controller& c) { static_cast<DashboardController&>(c).reload(); };
  dashboard.reloadBoxes = {boxes::kSales, boxes::kItems};

  // Reloads its range when shown; follows no change event.
  PageDescriptor reports;
  reports.index = 9;
  reports.labelKey = QStringLiteral("nav.reports");
  reports.icon = QString(QChar(0xe26b));  // bar chart
  reports.permissionKeys = {"reports.view"};
  reports.page = QUrl(QStringLiteral("qrc:/Sorvanta/Reports/ReportsPage.qml"));
  reports.controller = findController<ReportsController>;
  reports.reload = [](Controller& c) { static_cast<ReportsController&>(c).reload(); };

  feature.pages = {dashboard, reports};
  feature.boxes = {boxes::kSales, boxes::kItems};
  feature.permissions = {reportPermissions()};
  return feature;
}

}  // namespace sorvanta
