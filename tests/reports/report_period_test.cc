// The ranges of the report periods on fixed dates, and the rules of a
// picked first or last day.
#include "reports/report_period.h"

#include <gtest/gtest.h>

#include <chrono>

#include "data/time_zone.h"

namespace sorvanta {
namespace {

using namespace std::chrono;

local_days d(int y, unsigned m, unsigned dd) { return local_days(year(y) / month(m) / day(dd)); }

TEST(ReportPeriodTest, FixedPeriodsEndWithToday) {
  struct Case {
    ReportPeriod period;
    local_days today;
    local_days start;
  } const cases[] = {
      {ReportPeriod::daily, d(2026, 12, 16), d(2026, 12, 16)},
      {ReportPeriod::weekly, d(2026, 12, 14), d(2026, 12, 14)},  // a Monday starts today
      {ReportPeriod::weekly, d(2026, 12, 16), d(2026, 12, 14)},  // Wednesday
      {ReportPeriod::weekly, d(2026, 12, 20), d(2026, 12, 14)},  // Sunday: six days earlier
      {ReportPeriod::weekly, d(2027, 1, 2), d(2026, 12, 28)},    // across the year
      {ReportPeriod::monthly, d(2026, 12, 1), d(2026, 12, 1)},   // the 1st starts today
      {ReportPeriod::monthly, d(2026, 12, 31), d(2026, 12, 1)},
      {ReportPeriod::monthly, d(2024, 2, 29), d(2024, 2, 1)},
  };
  for (const Case& c : cases) {
    const auto range = periodRange(c.period, c.today);
    ASSERT_TRUE(range.has_value());
    EXPECT_EQ(range->start, c.start) << int(c.period) << " on " << c.today.time_since_epoch().count();
    EXPECT_EQ(range->end, c.today + days(1));
    EXPECT_EQ(range->lastDay(), c.today);
  }
  EXPECT_FALSE(periodRange(ReportPeriod::custom, d(2026, 12, 16)).has_value());
}

TEST(ReportPeriodTest, PickedDaysNeverMakeARangeThatEndsBeforeItStarts) {
  const ReportDays march{d(2026, 3, 3), d(2026, 3, 6)};  // 3 to 5 March
  struct Case {
    bool end;  // the pick is for the last day
    local_days picked;
    ReportDays expected;
  } const cases[] = {
      {false, d(2026, 3, 1), {d(2026, 3, 1), d(2026, 3, 6)}},  // earlier start: end stays
      {false, d(2026, 3, 5), {d(2026, 3, 5), d(2026, 3, 6)}},  // on the last day
      {false, d(2026, 3, 9), {d(2026, 3, 9), d(2026, 3, 10)}}, // after the end: one day
      {true, d(2026, 3, 8), {d(2026, 3, 3), d(2026, 3, 9)}},   // later end: start stays
      {true, d(2026, 3, 3), {d(2026, 3, 3), d(2026, 3, 4)}},   // on the first day
      {true, d(2026, 2, 20), {d(2026, 2, 20), d(2026, 2, 21)}},// before the start: one day
  };
  for (const Case& c : cases) {
    const ReportDays got =
        c.end ? rangeAfterEndPick(march, c.picked) : rangeAfterStartPick(march, c.picked);
    EXPECT_EQ(got, c.expected) << (c.end ? "end " : "start ") << c.picked.time_since_epoch().count();
    EXPECT_LT(got.start, got.end);
  }
}

TEST(ReportPeriodTest, ARangeCoversItsDaysUpToTheLastMicrosecond) {
  const FixedOffsetTimeZone brasilia(hours(-3));
  ScopedTimeZone zone(brasilia);
  const ReportDays day{d(2026, 12, 16), d(2026, 12, 17)};
  // 00:00 local is 03:00 UTC.
  EXPECT_EQ(rangeFirstInstant(day), sys_days(year(2026) / 12 / 16) + hours(3));
  EXPECT_EQ(rangeLastInstant(day), sys_days(year(2026) / 12 / 17) + hours(3) - microseconds(1));
  EXPECT_EQ(calendarDayOf(sys_days(year(2026) / 12 / 17) + hours(2)), d(2026, 12, 16));
}

}  // namespace
}  // namespace sorvanta
