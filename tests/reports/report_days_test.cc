// Each day's report holds exactly that day's sales, by the local date each
// was made on: on days whose midnight the clock skips, and on an ordinary
// day, with the edges of a day at 23:59:59.999 and 00:00:00.000.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/qt_app.h"
#include "data/await_task.h"
#include "data/clock.h"
#include "data/record_id.h"
#include "data/sales_repositories.h"
#include "data/temp_data_folder.h"
#include "data/zone_from_database.h"
#include "reports/dashboard_controller.h"
#include "reports/report_load.h"

namespace sorvanta {
namespace {

using namespace std::chrono;
using testing::awaitTask;

class ReportDaysTest : public testing::TempDataFolder {
 protected:
  void SetUp() override {
    TempDataFolder::SetUp();
    testing::qtApp();
    awaitTask(OfflineDB::init());
  }

  // A paid sale of `total` made at the local reading `at`.
  void sellAt(LocalTime at, double total) {
    clock_.set(localTimeZone().toUtc(at));
    Sale sale{.id = RecordId::create().toHexString(), .saleNumber = "N" + std::to_string(total),
              .storeId = "st", .shiftId = "sh", .userId = "u", .userName = "Bia",
              .payments = {{"cash", "Dinheiro", total}}, .subtotal = total, .total = total,
              .createdAt = clock_.now()};
    awaitTask(SaleRepository::save(sale));
  }

  ReportFigures dayReport(local_days day) {
    return awaitTask(loadReportFigures(dataReportRecords(), ReportDays{day, day + days(1)},
                                       nullptr, clock_.now(), 2));
  }

  ManualClock clock_{Instant{}};
  ScopedClock clockScope_{clock_};
};

TEST_F(ReportDaysTest, EachDaysReportHoldsThatDaysSales) {
  struct Case {
    const char* zone;
    local_days day;      // whose midnight is skipped (or an ordinary day)
    LocalTime firstInstant;  // its first reading
  } const cases[] = {
      {"America/Santiago", local_days(2024y / 9 / 8), local_days(2024y / 9 / 8) + 1h},
      {"America/Sao_Paulo", local_days(2018y / 11 / 4), local_days(2018y / 11 / 4) + 1h},
      {"America/Havana", local_days(2024y / 3 / 10), local_days(2024y / 3 / 10) + 1h},
      {"America/Sao_Paulo", local_days(2024y / 3 / 5), local_days(2024y / 3 / 5)},
  };
  // The days lie apart: each case's sales stay out of the others' days.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    testing::ZoneFromDatabase zone(c.zone);
    const local_days before = c.day - days(1);
    const local_days after = c.day + days(1);
    // The evening before: its first instant, its last hour, its last
    // millisecond.
    sellAt(LocalTime(before), 1);
    sellAt(LocalTime(before) + 23h + 30min, 2);
    sellAt(LocalTime(before) + 23h + 59min + 59s + 999ms, 4);
    // The day: its first instant, noon, its last millisecond.
    sellAt(c.firstInstant, 16);
    sellAt(LocalTime(c.day) + 12h, 32);
    sellAt(LocalTime(c.day) + 23h + 59min + 59s + 999ms, 64);
    // The next day's first instant.
    sellAt(LocalTime(after), 128);

    clock_.set(localTimeZone().toUtc(LocalTime(after) + 18h));
    EXPECT_EQ(dayReport(before).totalRevenue, 7);
    EXPECT_EQ(dayReport(before).salesCount, 3);
    EXPECT_EQ(dayReport(c.day).totalRevenue, 112);
    EXPECT_EQ(dayReport(c.day).salesCount, 3);
    EXPECT_EQ(dayReport(after).totalRevenue, 128);

    // The dashboard of the day, just after its first instant.
    clock_.set(localTimeZone().toUtc(c.firstInstant) + 30min);
    DashboardController dashboard(nullptr, dataReportRecords(), [this] { return clock_.now(); });
    awaitTask(dashboard.loadDashboard());
    EXPECT_EQ(dashboard.todaySales(), 112);
    EXPECT_EQ(dashboard.recentSales()->count(), 3);
  }
}

}  // namespace
}  // namespace sorvanta
