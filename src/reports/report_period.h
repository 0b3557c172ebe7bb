// The date ranges of the reports: today, this week (from Monday), this
// month, or a range of whole days the user picks. A range is held as local
// calendar days: `start` is its first day and `end` the day after its last,
// so the report covers every instant from `start`'s midnight up to, not
// including, `end`'s midnight.
#ifndef SORVANTA_REPORTS_REPORT_PERIOD_H_
#define SORVANTA_REPORTS_REPORT_PERIOD_H_

#include <chrono>
#include <optional>

#include "data/clock.h"
#include "data/enums.h"

namespace sorvanta {

struct ReportDays {
  std::chrono::local_days start;
  std::chrono::local_days end;  // the day after the last day covered

  std::chrono::local_days lastDay() const { return end - std::chrono::days(1); }
  friend bool operator==(const ReportDays&, const ReportDays&) = default;
};

// The local calendar day of `at`, in the zone in force (data/time_zone.h).
std::chrono::local_days calendarDayOf(Instant at);

// The range of a fixed period on `today`; every one of them ends with
// today. None for custom: a custom range only changes by a pick.
std::optional<ReportDays> periodRange(ReportPeriod period, std::chrono::local_days today);

// The range after the user picks a first day: the picked day starts it;
// the last day stays unless it would fall before the picked day, in which
// case the range becomes the picked day alone.
ReportDays rangeAfterStartPick(const ReportDays& current, std::chrono::local_days picked);

// The range after the user picks a last day: the picked day ends it; the
// first day stays unless it falls after the picked day, in which case the
// range becomes the picked day alone.
ReportDays rangeAfterEndPick(const ReportDays& current, std::chrono::local_days picked);

// The instants a range covers, for the sales' reads: from the first
// instant of its first day to the last microsecond before the first
// instant of `end`, in the zone in force (TimeZone::dayStart: a day whose
// midnight the clock skips starts when the clock jumps). The sales read are
// those whose local date, as their createdAt text holds it, lies in the
// range.
Instant rangeFirstInstant(const ReportDays& range);
Instant rangeLastInstant(const ReportDays& range);

}  // namespace sorvanta

#endif  // SORVANTA_REPORTS_REPORT_PERIOD_H_
