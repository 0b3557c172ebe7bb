// Sums of counts read from stored records. A record may hold any integer
// (one written by another program, or planted by a peer), so a sum of them
// can pass the 64-bit range: these stop at the range's end instead of
// wrapping around to a count of the other sign.
#ifndef SORVANTA_DATA_SATURATING_H_
#define SORVANTA_DATA_SATURATING_H_

#include <cstdint>
#include <limits>

namespace sorvanta {

// a + b, or the nearest end of the 64-bit range when the sum lies beyond it.
constexpr int64_t saturatingAdd(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

}  // namespace sorvanta

#endif  // SORVANTA_DATA_SATURATING_H_
