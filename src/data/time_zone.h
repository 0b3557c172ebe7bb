// The time zone of the records: map forms carry local time without a zone
// designator, so turning an instant into its text and back needs the local
// zone. Production code uses the operating system's zone (the C library's
// localtime); a test installs a fixed zone for a scope with ScopedTimeZone.
//
// Single-threaded use only, like clock.h.
#ifndef SORVANTA_DATA_TIME_ZONE_H_
#define SORVANTA_DATA_TIME_ZONE_H_

#include <chrono>

#include "data/clock.h"

namespace sorvanta {

// A wall-clock reading without a zone, in microseconds.
using LocalTime = std::chrono::local_time<std::chrono::microseconds>;

class TimeZone {
 public:
  virtual ~TimeZone() = default;

  // Local time minus UTC at the instant t (east of Greenwich is positive).
  virtual std::chrono::seconds utcOffsetAt(std::chrono::sys_seconds t) const = 0;

  // The wall-clock reading at t.
  LocalTime toLocal(Instant t) const;

  // The instant whose wall-clock reading is `local`. A reading that a clock
  // change skips or repeats gives one of the instants next to it.
  Instant toUtc(LocalTime local) const;

  // The first instant whose wall-clock reading falls on `day` or later:
  // the day's midnight, or, on a day whose midnight the clock skips, the
  // instant it jumps to (01:00 when it jumps from 00:00 to 01:00). The
  // instant before it reads 23:59:59.999999 of the day before. Assumes at
  // most one change of offset within a day and a quarter of the midnight.
  Instant dayStart(std::chrono::local_days day) const;
};

// The operating system's local zone (TZ and the zone database, through
// localtime). An instant that the C library cannot convert counts as UTC.
class SystemTimeZone final : public TimeZone {
 public:
  std::chrono::seconds utcOffsetAt(std::chrono::sys_seconds t) const override;
};

// A zone with one offset all year; for tests.
class FixedOffsetTimeZone final : public TimeZone {
 public:
  explicit FixedOffsetTimeZone(std::chrono::seconds offset) : offset_(offset) {}
  std::chrono::seconds utcOffsetAt(std::chrono::sys_seconds) const override { return offset_; }

 private:
  std::chrono::seconds offset_;
};

// The zone in force: the innermost ScopedTimeZone's, else the system zone.
const TimeZone& localTimeZone();

// Installs a zone until the end of the scope; rules as for ScopedClock.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const TimeZone& zone);
  ~ScopedTimeZone();
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  const TimeZone* previous_;
};

}  // namespace sorvanta

#endif  // SORVANTA_DATA_TIME_ZONE_H_
