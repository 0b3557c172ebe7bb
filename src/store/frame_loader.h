// FrameLoader: turns the bytes of a box file into the frames of a key index.
//
// Frames follow one another: each one's length field says where the next
// begins. The loader walks that chain and reads each frame's key; whether
// it also checks each frame's CRC-32 there is the caller's choice:
//
// - kEveryFrame: every frame is checked as it is read.
// - kOnFirstRead (boxes without a cipher): a frame is checked at load only
//   when it would change a key the index already holds (a deletion, or a
//   frame that replaces another), so that damage never takes a sound frame
//   away; the others are loaded unchecked (FrameCheck::kPending) and are
//   checked when their value is first read (StoredFrame::sound). The last
//   frames of the file are checked back from its end until one is sound:
//   they are where a crash during an append leaves a torn frame.
//
// Damage: a frame whose length or key cannot be read, or whose checksum is
// found wrong, is damaged. When the frame's length leads to a plausible
// next frame, the walk goes on there; otherwise it looks for the next
// sound frame byte by byte. Damaged bytes followed by a sound frame are a
// damaged range in the middle of the file (not loaded; the frames after it
// are); damaged bytes with no sound frame after them are the torn tail.
// A frame whose checksum matches but whose key cannot be read is not damage:
// its error propagates (only a faulty writer makes one).
#ifndef SORVANTA_STORE_FRAME_LOADER_H_
#define SORVANTA_STORE_FRAME_LOADER_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vorn {

class BoxCipher;
class KeyIndex;

class FrameLoader {
 public:
  enum class Checks { kEveryFrame, kOnFirstRead };

  // A range of bytes of the file.
  struct Span {
    int64_t offset;
    int64_t length;
  };

  struct Result {
    // Damaged ranges with a sound frame after each, in file order.
    std::vector<Span> damaged;
    // Where the torn tail begins (every byte from there on is damaged), or -1.
    int64_t tailAt = -1;

    bool clean() const { return damaged.empty() && tailAt < 0; }
    // The first damaged byte, or -1 when clean.
    int64_t firstDamage() const { return !damaged.empty() ? damaged.front().offset : tailAt; }
  };

  // Inserts every sound frame of data, in order, into index without change
  // events. data holds the file from fileOffset on: the frames' offsets are
  // fileOffset plus their offsets in data. With kOnFirstRead the cipher
  // must be null.
  //
  // Values are not decoded here (EncodedValue checks each when it is first
  // read): without a cipher each frame's value points into data, which
  // owner keeps alive (null: data outlives the index by other means, as the
  // box's mapped file does); with a cipher each value is deciphered into a
  // buffer of its own (a pad that fails propagates).
  static Result loadFrames(const uint8_t* data, size_t length, KeyIndex& index,
                           const BoxCipher* cipher, const std::shared_ptr<const void>& owner,
                           Checks checks, int64_t fileOffset = 0);
};

}  // namespace vorn

#endif  // SORVANTA_STORE_FRAME_LOADER_H_
