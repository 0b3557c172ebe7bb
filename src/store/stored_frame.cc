#include "store/stored_frame.h"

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
  value.frameCheck = computed == expected ? FrameCheck::kHeld : FrameCheck::kFailed;
  return value.frameCheck == FrameCheck::kHeld;
}

}  // namespace vorn
