// The clock of the records: every "now" that a record, an identifier or a
// date text needs comes from clock(). Production code uses the system clock;
// a test installs its own for a scope with ScopedClock.
//
// Single-threaded use only: the application makes records on its one event
// loop, and the installed clock is a plain process-wide pointer.
#ifndef SORVANTA_DATA_CLOCK_H_
#define SORVANTA_DATA_CLOCK_H_

#include <chrono>

namespace sorvanta {

// An instant, in microseconds since the Unix epoch (UTC).
using Instant = std::chrono::sys_time<std::chrono::microseconds>;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual Instant now() const = 0;
};

// The operating system's wall clock.
class SystemClock final : public Clock {
 public:
  Instant now() const override;
};

// A clock that shows what it was set to; for tests.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(Instant start) : now_(start) {}
  Instant now() const override { return now_; }
  void set(Instant t) { now_ = t; }
  void advance(std::chrono::microseconds d) { now_ += d; }

 private:
  Instant now_;
};

// The clock in force: the innermost ScopedClock's, else the system clock.
const Clock& clock();

// Shorthand for clock().now().
inline Instant now() { return clock().now(); }

// Installs a clock until the end of the scope. The clock must outlive the
// guard; guards nest and must be destroyed in reverse order.
class ScopedClock {
 public:
  explicit ScopedClock(const Clock& clock);
  ~ScopedClock();
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

 private:
  const Clock* previous_;
};

}  // namespace sorvanta

#endif  // SORVANTA_DATA_CLOCK_H_
