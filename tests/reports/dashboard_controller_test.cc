// The dashboard's figures: a load sets them, a failed one keeps them, one
// that ends after the main layout closed changes nothing.
#include "reports/dashboard_controller.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTimer>

#include <QCoroTimer>
#include <stdexcept>

#include "app/qt_app.h"
#include "data/await_task.h"

namespace sorvanta {
namespace {

using testing::awaitTask;

DashboardFigures figures(double todaySales, int productCount) {
  DashboardFigures f;
  f.todaySales = todaySales;
  f.productCount = productCount;
  return f;
}

TEST(DashboardTest, ALoadSetsTheFiguresAndAFailedOneKeepsThem) {
  testing::qtApp();
  bool fail = false;
  DashboardController dashboard([&]() -> QCoro::Task<DashboardFigures> {
    if (fail) throw std::runtime_error("box unreadable");
    co_return figures(42.5, 7);
  });
  dashboard.onStart();
  EXPECT_EQ(dashboard.todaySales(), 0.0) << "its start loads nothing";

  QSignalSpy loading(&dashboard, &DashboardController::loadingChanged);
  awaitTask(dashboard.loadDashboard());
  EXPECT_EQ(dashboard.todaySales(), 42.5);
  EXPECT_EQ(dashboard.productCount(), 7);
  EXPECT_FALSE(dashboard.loading());
  EXPECT_EQ(loading.count(), 2);

  fail = true;
  awaitTask(dashboard.loadDashboard());
  EXPECT_EQ(dashboard.todaySales(), 42.5);
  EXPECT_FALSE(dashboard.loading());

  DashboardController nothingYet{DashboardSource{}};
  awaitTask(nothingYet.loadDashboard());
  EXPECT_EQ(nothingYet.productCount(), 0);
  EXPECT_FALSE(nothingYet.loading());
}

TEST(DashboardTest, ALoadEndingAfterCloseChangesNothing) {
  testing::qtApp();
  QTimer gate;
  gate.setSingleShot(true);
  DashboardController dashboard([&]() -> QCoro::Task<DashboardFigures> {
    gate.start(10);
    co_await gate;
    co_return figures(9.0, 1);
  });
  auto running = dashboard.loadDashboard();
  EXPECT_TRUE(dashboard.loading());
  dashboard.onStop();
  awaitTask(std::move(running));
  EXPECT_EQ(dashboard.todaySales(), 0.0);
}

}  // namespace
}  // namespace sorvanta
