#include "data/time_zone.h"

#include <algorithm>
#include <ctime>

#include "data/civil_days.h"

namespace sorvanta {
namespace {

using std::chrono::seconds;
using std::chrono::sys_seconds;

const TimeZone* g_zone = nullptr;

// Clamps an instant's seconds into what the C library's time_t and tm hold
// safely; offsets far outside that range do not matter.
std::time_t toTimeT(sys_seconds t) {
  constexpr int64_t kLimit = int64_t{1} << 40;  // about 34,000 years
  int64_t s = t.time_since_epoch().count();
  if (s > kLimit) s = kLimit;
  if (s < -kLimit) s = -kLimit;
  return static_cast<std::time_t>(s);
}

}  // namespace

LocalTime TimeZone::toLocal(Instant t) const {
  auto offset = utcOffsetAt(std::chrono::floor<seconds>(t));
  return LocalTime{t.time_since_epoch() + offset};
}

Instant TimeZone::toUtc(LocalTime local) const {
  // Guess with the offset at the reading taken as UTC, then correct once with
  // the offset at the guess: exact wherever the offset does not change
  // within a day of the reading.
  auto asUtc = Instant{local.time_since_epoch()};
  auto guess = asUtc - utcOffsetAt(std::chrono::floor<seconds>(asUtc));
  return asUtc - utcOffsetAt(std::chrono::floor<seconds>(guess));
}

Instant TimeZone::dayStart(std::chrono::local_days day) const {
  using std::chrono::hours;
  // The midnight's reading taken as UTC; the day's first instant lies
  // within 14 hours of it.
  const sys_seconds midnight{day.time_since_epoch()};
  sys_seconds lo = midnight - hours(30);
  sys_seconds hi = midnight + hours(30);
  const seconds before = utcOffsetAt(lo);
  const seconds after = utcOffsetAt(hi);
  if (before == after) return Instant(midnight - before);
  // The offset changes at `change`, the first second of the new one.
  while (hi - lo > seconds(1)) {
    const sys_seconds mid = lo + (hi - lo) / 2;
    (utcOffsetAt(mid) == before ? lo : hi) = mid;
  }
  const sys_seconds change = hi;
  // Read with the old offset, midnight comes before the change: it starts
  // the day. Otherwise the day starts at midnight read with the new offset,
  // or at the change when the clock jumps over midnight.
  if (midnight - before < change) return Instant(midnight - before);
  return Instant(std::max(change, midnight - after));
}

seconds SystemTimeZone::utcOffsetAt(sys_seconds t) const {
  std::time_t tt = toTimeT(t);
  std::tm tm{};
#ifdef _WIN32
  if (localtime_s(&tm, &tt) != 0) return seconds{0};
#else
  if (localtime_r(&tt, &tm) == nullptr) return seconds{0};
#endif
  int64_t days = daysFromCivil({tm.tm_year + int64_t{1900}, static_cast<unsigned>(tm.tm_mon + 1),
                                static_cast<unsigned>(tm.tm_mday)});
  int64_t wall = days * 86400 + tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec;
  return seconds{wall - static_cast<int64_t>(tt)};
}

const TimeZone& localTimeZone() {
  static const SystemTimeZone system;
  return g_zone ? *g_zone : system;
}

ScopedTimeZone::ScopedTimeZone(const TimeZone& zone) : previous_(g_zone) { g_zone = &zone; }

ScopedTimeZone::~ScopedTimeZone() { g_zone = previous_; }

}  // namespace sorvanta
