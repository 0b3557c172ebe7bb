// FrameLoader: turns the bytes of a box file into frames of a key index.
#ifndef SORVANTA_STORE_FRAME_LOADER_H_
#define SORVANTA_STORE_FRAME_LOADER_H_

#include <cstddef>
#include <cstdint>
#include <functional>

namespace vorn {

class AdapterRegistry;
class BoxCipher;
class KeyIndex;

class FrameLoader {
 public:
  // Called now and then with the number of bytes that are fully loaded, so
  // that the caller can let go of them early.
  using Progress = std::function<void(size_t consumed)>;

  // Inserts every good frame of data, in order, into index without change
  // events. Gives -1 when all length bytes are good frames, else the offset
  // in data of the first frame that is missing, cut short or fails its
  // checksum (nothing from there on is loaded). A frame whose checksum
  // matches but whose key or value cannot be decoded is not damage: its
  // error propagates. data holds the file from fileOffset on: the frames'
  // offsets are fileOffset plus their offsets in data.
  static int64_t decodeFrames(const uint8_t* data, size_t length, KeyIndex& index,
                              const AdapterRegistry& registry, const BoxCipher* cipher,
                              const Progress& progress = {}, int64_t fileOffset = 0);
};

}  // namespace vorn

#endif  // SORVANTA_STORE_FRAME_LOADER_H_
