#include "store/frame_loader.h"

#include "store/byte_reader.h"
#include "store/key_index.h"

namespace vorn {

int64_t FrameLoader::decodeFrames(const uint8_t* data, size_t length, KeyIndex& index,
                                  const AdapterRegistry& registry, const BoxCipher* cipher,
                                  const Progress& progress, int64_t fileOffset) {
  constexpr size_t kProgressStep = size_t{8} << 20;
  ByteReader reader(data, length, registry);
  size_t nextProgress = kProgressStep;
  while (reader.position() < length) {
    const size_t offset = reader.position();
    std::optional<Frame> frame =
        reader.decodeFrame(cipher, fileOffset + static_cast<int64_t>(offset));
    if (!frame) return static_cast<int64_t>(offset);
    index.insert(std::move(*frame), false);
    if (progress && reader.position() >= nextProgress) {
      progress(reader.position());
      nextProgress = reader.position() + kProgressStep;
    }
  }
  return -1;
}

}  // namespace vorn
