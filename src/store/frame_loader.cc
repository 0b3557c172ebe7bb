#include "store/frame_loader.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "store/box_cipher.h"
#include "store/crc32.h"
#include "store/format_error.h"
#include "store/key_index.h"
#include "store/little_endian.h"
#include "store/utf8.h"
#include "store/vorn_error.h"

namespace vorn {
namespace {

[[noreturn]] void frameEndsEarly() { throw std::out_of_range("Not enough bytes available."); }

// The smallest frame: length, an empty text key (kind and count), CRC.
constexpr size_t kSmallestFrame = 10;

// The key at p, in the n bytes of a frame's key and value field; *size
// becomes the bytes it takes. Fails as ByteReader::decodeKey does.
BoxKey readKey(const uint8_t* p, size_t n, size_t* size) {
  if (n < 1) frameEndsEarly();
  switch (p[0]) {
    case 0:
      if (n < 5) frameEndsEarly();
      *size = 5;
      return BoxKey(load32(p + 1));
    case 1: {
      if (n < 2) frameEndsEarly();
      const size_t length = p[1];
      if (n - 2 < length) frameEndsEarly();
      const std::string_view text(reinterpret_cast<const char*>(p + 2), length);
      if (!isValidUtf8(text)) throw FormatError("Invalid UTF-8 text.");
      *size = 2 + length;
      return BoxKey(std::string(text));
    }
    default:
      throw VornError("Unsupported key type. Frame might be corrupted.");
  }
}

class Walk {
 public:
  Walk(const uint8_t* data, size_t length, KeyIndex& index, const BoxCipher* cipher,
       const std::shared_ptr<const void>& owner, bool everyFrame, int64_t fileOffset)
      : data_(data),
        length_(length),
        index_(index),
        cipher_(cipher),
        owner_(owner),
        everyFrame_(everyFrame || cipher != nullptr),
        fileOffset_(fileOffset),
        crcStart_(cipher ? cipher->keyChecksum() : 0) {}

  FrameLoader::Result run() {
    size_t at = 0;
    while (at < length_) {
      if (!frameAt(at)) break;
    }
    checkTail();
    return std::move(result_);
  }

 private:
  enum class Kind : uint8_t { kChecked, kUnchecked, kDamaged };
  // What the walk met last, for the look back from the end.
  struct Recent {
    size_t at;
    size_t length;
    Kind kind;
  };
  static constexpr size_t kRecent = 64;

  // Reads the frame at at and moves at past it (or past damage); false
  // when nothing sound follows.
  bool frameAt(size_t& at) {
    const size_t left = length_ - at;
    const uint32_t length = left >= 4 ? load32(data_ + at) : 0;
    if (length < 8 || length > left) return breakAt(at);
    const uint8_t* field = data_ + at + 4;
    const size_t fieldSize = length - 8;
    size_t keySize = 0;
    BoxKey key;
    try {
      key = readKey(field, fieldSize, &keySize);
    } catch (...) {
      if (crcHolds(at, length)) throw;  // a faulty writer's frame, not damage
      return breakAt(at);
    }
    const bool deletion = keySize == fieldSize;
    // A frame that changes a key already loaded is checked now, so that a
    // damaged one cannot take a sound frame's place.
    const bool check = everyFrame_ || deletion || index_.holds(key);
    if (check && !crcHolds(at, length)) {
      if (at + length == length_) {
        result_.tailAt = fileOffset_ + static_cast<int64_t>(backtrack(at));
        return false;
      }
      if (!plausibleFrame(at + length)) return breakAt(at);
      noteDamage(at, length);
      at += length;
      return true;
    }
    StoredFrame stored;
    stored.key = std::move(key);
    stored.length = length;
    stored.offset = fileOffset_ + static_cast<int64_t>(at);
    const uint8_t* value = field + keySize;
    const size_t valueSize = fieldSize - keySize;
    if (deletion) {
      stored.deleted = true;
    } else if (!cipher_) {
      stored.value = EncodedValue{value,
                                  static_cast<uint32_t>(valueSize),
                                  {},
                                  check ? FrameCheck::kHeld : FrameCheck::kPending,
                                  owner_};
    } else {
      auto plain = std::make_shared<std::vector<uint8_t>>(valueSize);
      const size_t n = cipher_->decrypt({value, valueSize}, *plain);
      stored.value =
          EncodedValue{plain->data(), static_cast<uint32_t>(n), {}, FrameCheck::kHeld, plain};
    }
    index_.insert(std::move(stored), false);
    remember({at, length, check ? Kind::kChecked : Kind::kUnchecked});
    at += length;
    return true;
  }

  bool crcHolds(size_t at, size_t length) const {
    return crc32(data_ + at, length - 4, crcStart_) == load32(data_ + at + length - 4);
  }

  // Whether a frame may start at at: its length fits what is left and its
  // key is of a known kind that fits the frame.
  bool plausibleFrame(size_t at) const {
    if (at == length_) return true;  // the end of the file
    if (length_ - at < kSmallestFrame) return false;
    const uint32_t length = load32(data_ + at);
    if (length < kSmallestFrame || length > length_ - at) return false;
    switch (data_[at + 4]) {
      case 0:
        return length >= 13;
      case 1:
        return length >= kSmallestFrame + data_[at + 5];
      default:
        return false;
    }
  }

  // The chain of frames breaks at at: the damage may lie in the frames
  // that led there (a damaged length field), so they are checked first.
  // The damaged bytes run from there up to the next sound frame: moves at
  // to it, or ends the walk with the torn tail when there is none.
  bool breakAt(size_t& at) {
    const size_t from = backtrack(at);
    for (size_t next = from + 1; next + kSmallestFrame <= length_; ++next) {
      if (!plausibleFrame(next)) continue;
      const uint32_t length = load32(data_ + next);
      // The frame after the candidate must be plausible too: that rules out
      // nearly every false start before a checksum is computed.
      if (!plausibleFrame(next + length) || !crcHolds(next, length)) continue;
      noteDamage(from, next - from);
      at = next;
      return true;
    }
    result_.tailAt = fileOffset_ + static_cast<int64_t>(from);
    return false;
  }

  void noteDamage(size_t at, size_t length) {
    const int64_t offset = fileOffset_ + static_cast<int64_t>(at);
    auto& damaged = result_.damaged;
    if (!damaged.empty() && damaged.back().offset + damaged.back().length == offset) {
      damaged.back().length += static_cast<int64_t>(length);
    } else {
      damaged.push_back({offset, static_cast<int64_t>(length)});
    }
    remember({at, length, Kind::kDamaged});
  }

  void remember(Recent r) {
    if (recent_.size() == 2 * kRecent) recent_.erase(recent_.begin(), recent_.begin() + kRecent);
    recent_.push_back(r);
  }

  // Checks the unchecked frames that end right at end, back from there
  // until a sound one: those that fail are taken out of the index, and with
  // damage noted right before them they join the damage at end. Gives
  // where that damage begins.
  size_t backtrack(size_t end) {
    while (!recent_.empty()) {
      const Recent r = recent_.back();
      if (r.at + r.length != end || r.kind == Kind::kChecked) break;
      if (r.kind == Kind::kUnchecked) {
        if (crcHolds(r.at, r.length)) {
          markHeld(r.at);
          break;
        }
        size_t keySize = 0;
        index_.dropFrameAt(readKey(data_ + r.at + 4, r.length - 8, &keySize),
                           fileOffset_ + static_cast<int64_t>(r.at), false);
      } else {
        // The damage noted last ends here (contiguous damage is noted as
        // one range): take this part off it.
        FrameLoader::Span& last = result_.damaged.back();
        last.length -= static_cast<int64_t>(r.length);
        if (last.length == 0) result_.damaged.pop_back();
      }
      recent_.pop_back();
      end = r.at;
    }
    return end;
  }

  // Checks the last frames of the file (see backtrack): a crash during an
  // append leaves a torn frame there.
  void checkTail() {
    if (result_.tailAt >= 0) return;  // backtracked when it was found
    const size_t tail = backtrack(length_);
    if (tail < length_) result_.tailAt = fileOffset_ + static_cast<int64_t>(tail);
  }

  void markHeld(size_t at) {
    size_t keySize = 0;
    const uint32_t length = load32(data_ + at);
    const StoredFrame* frame = index_.findInOrder(readKey(data_ + at + 4, length - 8, &keySize));
    if (frame != nullptr && frame->offset == fileOffset_ + static_cast<int64_t>(at)) {
      frame->value.frameCheck = FrameCheck::kHeld;
    }
  }

  const uint8_t* data_;
  size_t length_;
  KeyIndex& index_;
  const BoxCipher* cipher_;
  const std::shared_ptr<const void>& owner_;
  bool everyFrame_;
  int64_t fileOffset_;
  uint32_t crcStart_;
  FrameLoader::Result result_;
  // The last things the walk met, oldest first (between kRecent and twice
  // that many are kept).
  std::vector<Recent> recent_;
};

}  // namespace

FrameLoader::Result FrameLoader::loadFrames(const uint8_t* data, size_t length, KeyIndex& index,
                                            const BoxCipher* cipher,
                                            const std::shared_ptr<const void>& owner, Checks checks,
                                            int64_t fileOffset) {
  return Walk(data, length, index, cipher, owner, checks == Checks::kEveryFrame, fileOffset).run();
}

}  // namespace vorn
