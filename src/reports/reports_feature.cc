#include "reports/reports_feature.h"

#include <memory>

#include "reports/dashboard_controller.h"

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

Feature reportsFeature(const AppContext&) {
  Feature feature;
  feature.name = "reports";
  feature.order = 90;
  feature.controllers = {
      // The figures' computation is still to come: a load changes none.
      controllerFactory<DashboardController>(
          [] { return std::make_unique<DashboardController>(DashboardSource{}); }),
  };

  // Every role but cashier sees it (no key) and starts on it.
  PageDescriptor dashboard;
  dashboard.index = kDashboardPage;
  dashboard.labelKey = QStringLiteral("nav.dashboard");
  dashboard.icon = QStringLiteral("\ue871");  // dashboard
  dashboard.controller = findController<DashboardController>;
  dashboard.reload = [](Controller& c) { static_cast<DashboardController&>(c).reload(); };
  dashboard.reloadBoxes = {"sales", "items"};

  feature.pages = {dashboard, upcomingPage(9, "nav.reports", 0xe26b, {"reports.view"})};
  feature.boxes = {"sales", "items"};
  feature.permissions = {reportPermissions()};
  return feature;
}

}  // namespace sorvanta
