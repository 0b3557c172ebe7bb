// Frame: the in-memory record of one key of a box, as one write stored it.
// A deletion frame has no value. length is set when the frame is encoded or
// decoded; offset is the frame's first byte in the box file, -1 until the
// frame has been written or read.
#ifndef SORVANTA_STORE_FRAME_H_
#define SORVANTA_STORE_FRAME_H_

#include <cstdint>
#include <optional>

#include "store/box_key.h"
#include "store/value.h"

namespace vorn {

struct Frame {
  BoxKey key;
  Value value;  // null in a deletion frame
  bool deleted = false;
  std::optional<uint32_t> length;
  int64_t offset = -1;

  static Frame live(BoxKey key, Value value) {
    return Frame{std::move(key), std::move(value), false, std::nullopt, -1};
  }
  static Frame deletion(BoxKey key) {
    return Frame{std::move(key), Value(), true, std::nullopt, -1};
  }

  // Equal keys, values, lengths and deleted flags; the offset takes no part.
  friend bool operator==(const Frame& a, const Frame& b) {
    return a.key == b.key && a.value == b.value && a.length == b.length &&
           a.deleted == b.deleted;
  }
};

}  // namespace vorn

#endif  // SORVANTA_STORE_FRAME_H_
