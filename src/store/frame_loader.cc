#include "store/frame_loader.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "store/box_cipher.h"
#include "store/crc32.h"
#include "store/format_error.h"
#include "store/key_index.h"
#include "store/utf8.h"
#include "store/vorn_error.h"

namespace vorn {
namespace {

uint32_t load32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

[[noreturn]] void notEnoughBytes() { throw std::out_of_range("Not enough bytes available."); }

// The key at p, in the n bytes of a frame's key and value field; *size
// becomes the bytes it takes. Fails as ByteReader::decodeKey does.
BoxKey readKey(const uint8_t* p, size_t n, size_t* size) {
  if (n < 1) notEnoughBytes();
  switch (p[0]) {
    case 0:
      if (n < 5) notEnoughBytes();
      *size = 5;
      return BoxKey(load32(p + 1));
    case 1: {
      if (n < 2) notEnoughBytes();
      const size_t length = p[1];
      if (n - 2 < length) notEnoughBytes();
      const std::string_view text(reinterpret_cast<const char*>(p + 2), length);
      if (!isValidUtf8(text)) throw FormatError("Invalid UTF-8 text.");
      *size = 2 + length;
      return BoxKey(std::string(text));
    }
    default:
      throw VornError("Unsupported key type. Frame might be corrupted.");
  }
}

}  // namespace

int64_t FrameLoader::loadFrames(const uint8_t* data, size_t length, KeyIndex& index,
                                const BoxCipher* cipher, const std::shared_ptr<const void>& owner,
                                int64_t fileOffset) {
  const uint32_t crcStart = cipher ? cipher->keyChecksum() : 0;
  size_t at = 0;
  while (at < length) {
    const size_t left = length - at;
    const uint8_t* frame = data + at;
    if (left < 4) return static_cast<int64_t>(at);
    const uint32_t frameLength = load32(frame);
    if (frameLength < 8 || left < frameLength) return static_cast<int64_t>(at);
    if (crc32(frame, frameLength - 4, crcStart) != load32(frame + frameLength - 4)) {
      return static_cast<int64_t>(at);
    }
    const uint8_t* field = frame + 4;
    const size_t fieldSize = frameLength - 8;
    size_t keySize = 0;
    StoredFrame stored;
    stored.key = readKey(field, fieldSize, &keySize);
    stored.length = frameLength;
    stored.offset = fileOffset + static_cast<int64_t>(at);
    const uint8_t* value = field + keySize;
    const size_t valueSize = fieldSize - keySize;
    if (valueSize == 0) {
      stored.deleted = true;
    } else if (!cipher) {
      stored.value = EncodedValue{value, static_cast<uint32_t>(valueSize), {}, owner};
    } else {
      auto plain = std::make_shared<std::vector<uint8_t>>(valueSize);
      const size_t n = cipher->decrypt({value, valueSize}, *plain);
      stored.value = EncodedValue{plain->data(), static_cast<uint32_t>(n), {}, plain};
    }
    index.insert(std::move(stored), false);
    at += frameLength;
  }
  return -1;
}

}  // namespace vorn
