#include "data/clock.h"

namespace sorvanta {
namespace {

const Clock* g_clock = nullptr;

}  // namespace

Instant SystemClock::now() const {
  return std::chrono::time_point_cast<std::chrono::microseconds>(
      std::chrono::system_clock::now());
}

const Clock& clock() {
  static const SystemClock system;
  return g_clock ? *g_clock : system;
}

ScopedClock::ScopedClock(const Clock& clock) : previous_(g_clock) { g_clock = &clock; }

ScopedClock::~ScopedClock() { g_clock = previous_; }

}  // namespace sorvanta
