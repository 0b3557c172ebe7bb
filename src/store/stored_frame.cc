#include "store/stored_frame.h"

#include <cstring>

#include "store/crc32.h"
#include "store/mapping_guard.h"
#include "store/vorn_error.h"

namespace vorn {

bool StoredFrame::checkFrame() const {
  // The frame's bytes end with its CRC, right after the value.
  const uint32_t total = *length;
  const uint8_t* end = value.data + value.size + 4;
  const uint8_t* start = end - total;
  const uint64_t faults = MappingGuard::totalFaults();
  const uint32_t computed = crc32(start, total - 4);
  const uint8_t* stored = end - 4;
  const uint32_t expected = uint32_t{stored[0]} | uint32_t{stored[1]} << 8 |
                            uint32_t{stored[2]} << 16 | uint32_t{stored[3]} << 24;
  if (MappingGuard::totalFaults() != faults) throw VornError(kUnreadableMessage);
  value.frameCheck = computed == expected && holdsKey(start + 4, static_cast<size_t>(value.data - start - 4))
                         ? FrameCheck::kHeld
                         : FrameCheck::kFailed;
  return value.frameCheck == FrameCheck::kHeld;
}

bool StoredFrame::holdsKey(const uint8_t* p, size_t n) const {
  if (key.isInt()) {
    return n == 5 && p[0] == 0 &&
           (uint32_t{p[1]} | uint32_t{p[2]} << 8 | uint32_t{p[3]} << 16 | uint32_t{p[4]} << 24) ==
               static_cast<uint64_t>(key.asInt());
  }
  const std::string& text = key.asString();
  return n == 2 + text.size() && p[0] == 1 && p[1] == text.size() &&
         std::memcmp(p + 2, text.data(), text.size()) == 0;
}

}  // namespace vorn
