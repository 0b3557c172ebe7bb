#include "reports/report_period.h"

#include "data/time_zone.h"

namespace sorvanta {

using std::chrono::days;
using std::chrono::local_days;

local_days calendarDayOf(Instant at) {
  return std::chrono::floor<days>(localTimeZone().toLocal(at));
}

std::optional<ReportDays> periodRange(ReportPeriod period, local_days today) {
  const local_days tomorrow = today + days(1);
  switch (period) {
    case ReportPeriod::daily:
      return ReportDays{today, tomorrow};
    case ReportPeriod::weekly: {
      // ISO weekday: Monday 1 to Sunday 7.
      const unsigned isoWeekday = std::chrono::weekday(today).iso_encoding();
      return ReportDays{today - days(isoWeekday - 1), tomorrow};
    }
    case ReportPeriod::monthly: {
      const std::chrono::year_month_day date(today);
      return ReportDays{local_days(date.year() / date.month() / 1), tomorrow};
    }
    case ReportPeriod::custom:
      break;
  }
  return std::nullopt;
}

ReportDays rangeAfterStartPick(const ReportDays& current, local_days picked) {
  const local_days end = picked > current.lastDay() ? picked + days(1) : current.end;
  return {picked, end};
}

ReportDays rangeAfterEndPick(const ReportDays& current, local_days picked) {
  const local_days start = picked < current.start ? picked : current.start;
  return {start, picked + days(1)};
}

Instant rangeFirstInstant(const ReportDays& range) {
  return localTimeZone().dayStart(range.start);
}

Instant rangeLastInstant(const ReportDays& range) {
  return localTimeZone().dayStart(range.end) - std::chrono::microseconds(1);
}

}  // namespace sorvanta
