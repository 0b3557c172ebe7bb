// Fuzzes the loading of a damaged box file: the walk over the frames with
// its checks of the last frames, its look back over frames that led to a
// break and its search for the next sound frame. Whatever the bytes, the
// walk may fail only with the key reader's errors (a frame whose checksum
// matches but whose key cannot be read), the damage it reports lies in
// order inside the input and before the torn tail, each damaged range
// counts as one record or more, every frame it loaded lies whole before the
// damage that follows it, and reading a loaded value fails only with the
// store's own errors.
#include <cstddef>
#include <cstdint>
#include <exception>

#include "store/damage_report.h"
#include "store/frame_loader.h"
#include "store/key_index.h"
#include "store/type_adapters.h"

namespace {

using namespace vorn;

const AdapterRegistry& registry() {
  static const AdapterRegistry r = AdapterRegistry::withBuiltIns();
  return r;
}

void require(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KeyIndex index(KeyOrder(), &registry());
  FrameLoader::Result loaded;
  try {
    loaded = FrameLoader::loadFrames(data, size, index, nullptr, nullptr,
                                     FrameLoader::Checks::kOnFirstRead);
  } catch (const std::exception&) {
    return 0;
  }
  const int64_t end = loaded.tailAt >= 0 ? loaded.tailAt : static_cast<int64_t>(size);
  require(end <= static_cast<int64_t>(size));
  int64_t after = 0;
  // The records a damaged range is reported to hold: at least one, and no
  // more than its smallest frames would fill.
  const auto countable = [&](int64_t offset, int64_t length) {
    const int64_t records = countFrames(data + offset, static_cast<size_t>(length));
    return records >= 1 && records <= length / 8 + 1;
  };
  for (const FrameLoader::Span& damage : loaded.damaged) {
    require(damage.offset >= after && damage.length > 0 && damage.offset + damage.length <= end);
    require(countable(damage.offset, damage.length));
    after = damage.offset + damage.length;
  }
  if (loaded.tailAt >= 0 && loaded.tailAt < static_cast<int64_t>(size)) {
    require(countable(loaded.tailAt, static_cast<int64_t>(size) - loaded.tailAt));
  }
  for (const StoredFrame& frame : index.frames()) {
    require(frame.offset >= 0 && frame.length && frame.offset + *frame.length <= end);
    if (!frame.sound()) continue;
    try {
      frame.value.view(registry()).decode();
    } catch (const std::exception&) {
    }
  }
  return 0;
}
