// The nesting cap shared by the value writer and reader: whatever the
// writer accepts, the reader reads back; deeper input is refused before it
// can exhaust the stack.
#ifndef SORVANTA_STORE_VALUE_DEPTH_H_
#define SORVANTA_STORE_VALUE_DEPTH_H_

#include "store/vorn_error.h"

namespace vorn {

// The deepest nesting of typed values that is written or read: a value in
// a list or map in another ... counts one level per value.
inline constexpr int kMaxValueDepth = 256;

// Counts one level of nesting for its lifetime; refuses one too many.
class ValueDepthGuard {
 public:
  explicit ValueDepthGuard(int& depth) : depth_(depth) {
    if (depth_ >= kMaxValueDepth) {
      throw VornError("Value is nested more than 256 levels deep.");
    }
    ++depth_;
  }
  ~ValueDepthGuard() { --depth_; }
  ValueDepthGuard(const ValueDepthGuard&) = delete;
  ValueDepthGuard& operator=(const ValueDepthGuard&) = delete;

 private:
  int& depth_;
};

}  // namespace vorn

#endif  // SORVANTA_STORE_VALUE_DEPTH_H_
