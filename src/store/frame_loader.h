// FrameLoader: turns the bytes of a box file into the frames of a key index.
#ifndef SORVANTA_STORE_FRAME_LOADER_H_
#define SORVANTA_STORE_FRAME_LOADER_H_

#include <cstddef>
#include <cstdint>
#include <memory>

namespace vorn {

class BoxCipher;
class KeyIndex;

class FrameLoader {
 public:
  // Inserts every good frame of data, in order, into index without change
  // events. Gives -1 when all length bytes are good frames, else the offset
  // in data of the first frame that is missing, cut short or fails its
  // checksum (nothing from there on is loaded). A frame whose checksum
  // matches but whose key cannot be read is not damage: its error
  // propagates. data holds the file from fileOffset on: the frames' offsets
  // are fileOffset plus their offsets in data.
  //
  // Values are neither decoded nor checked here (EncodedValue checks each
  // when it is first read): without a cipher each frame's value points into
  // data, which owner keeps alive (null: data outlives the index by other
  // means, as the box's mapped file does); with a cipher each value is
  // deciphered into a buffer of its own (a pad that fails propagates).
  static int64_t loadFrames(const uint8_t* data, size_t length, KeyIndex& index,
                            const BoxCipher* cipher, const std::shared_ptr<const void>& owner,
                            int64_t fileOffset = 0);
};

}  // namespace vorn

#endif  // SORVANTA_STORE_FRAME_LOADER_H_
