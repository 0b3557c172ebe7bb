// ByteWriter: primitives, keys and frames. Typed values: value_writer.cc.
#include "store/byte_writer.h"

#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "store/box_cipher.h"
#include "store/crc32.h"
#include "store/utf8.h"
#include "store/vorn_error.h"

namespace vorn {
namespace {

void storeUint32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

}  // namespace

ByteWriter::ByteWriter(const AdapterRegistry& registry)
    : registry_(registry), buffer_(kInitialSize) {}

// Growth: when n bytes do not fit after the offset, the new buffer is the
// smallest power of two that is at least twice (offset + n).
void ByteWriter::ensure(size_t n) {
  if (buffer_.size() - offset_ >= n) return;
  if (n > std::numeric_limits<size_t>::max() / 4 - offset_) throw std::length_error("Value too large.");
  std::vector<uint8_t> grown(std::bit_ceil(2 * (offset_ + n)));
  std::memcpy(grown.data(), buffer_.data(), offset_);
  buffer_.swap(grown);
}

void ByteWriter::writeByte(uint8_t byte) {
  ensure(1);
  buffer_[offset_++] = byte;
}

void ByteWriter::writeUint32(uint32_t value) {
  ensure(4);
  storeUint32(buffer_.data() + offset_, value);
  offset_ += 4;
}

void ByteWriter::writeDouble(double value) {
  ensure(8);
  uint64_t bits = std::bit_cast<uint64_t>(value);
  for (int i = 0; i < 8; ++i, bits >>= 8) buffer_[offset_ + i] = static_cast<uint8_t>(bits);
  offset_ += 8;
}

void ByteWriter::writeBytes(const uint8_t* data, size_t length) {
  if (length == 0) return;
  ensure(length);
  std::memcpy(buffer_.data() + offset_, data, length);
  offset_ += length;
}

void ByteWriter::writeCount(size_t count) {
  if (count > std::numeric_limits<uint32_t>::max()) {
    throw VornError("Cannot write more than 4294967295 items or bytes in one value.");
  }
  writeUint32(static_cast<uint32_t>(count));
}

void ByteWriter::writeString(std::string_view text, bool withLength) {
  if (!isValidUtf8(text)) throw VornError("Cannot write text that is not valid UTF-8.");
  if (withLength) writeCount(text.size());
  writeBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void ByteWriter::encodeKey(const BoxKey& key) {
  if (key.isString()) {
    const std::string& text = key.asString();
    if (text.size() > 255) {
      throw VornError("Cannot write string key: its UTF-8 form is longer than 255 bytes.");
    }
    if (!isValidUtf8(text)) throw VornError("Cannot write text that is not valid UTF-8.");
    writeByte(1);
    writeByte(static_cast<uint8_t>(text.size()));
    writeString(text, false);
    return;
  }
  const int64_t n = key.asInt();
  if (n < 0 || n > int64_t{std::numeric_limits<uint32_t>::max()}) {
    throw VornError("Cannot write integer key " + std::to_string(n) +
                    ": integer keys must lie in 0 to 4294967295.");
  }
  writeByte(0);
  writeUint32(static_cast<uint32_t>(n));
}

uint32_t ByteWriter::closeFrame(size_t start, const BoxCipher* cipher) {
    const size_t length = offset_ - start + 4;
    if (length > std::numeric_limits<uint32_t>::max()) {
      throw VornError("Cannot write a frame of more than 4294967295 bytes.");
    }
    storeUint32(buffer_.data() + start, static_cast<uint32_t>(length));
    writeUint32(crc32(buffer_.data() + start, offset_ - start, cipher ? cipher->keyChecksum() : 0));
    return static_cast<uint32_t>(length);
}

uint32_t ByteWriter::encodeFrame(const Frame& frame, const BoxCipher* cipher) {
  const size_t start = offset_;
  try {
    writeUint32(0);  // the length, stored below
    encodeKey(frame.key);
    if (!frame.deleted) {
      if (!cipher) {
        write(frame.value);
      } else {
        ByteWriter plain(registry_);
        plain.write(frame.value);
        ensure(cipher->cipherTextBound(plain.size()));
        offset_ += cipher->encrypt({plain.data(), plain.size()},
                                   {buffer_.data() + offset_, buffer_.size() - offset_});
      }
    }
    return closeFrame(start, cipher);
  } catch (...) {
    offset_ = start;  // nothing of a refused frame stays in the buffer
    throw;
  }
}

uint32_t ByteWriter::encodeFrame(const BoxKey& key, std::span<const uint8_t> value, bool deleted,
                                 const BoxCipher* cipher) {
  const size_t start = offset_;
  try {
    writeUint32(0);  // the length, stored below
    encodeKey(key);
    if (!deleted) {
      if (!cipher) {
        writeBytes(value.data(), value.size());
      } else {
        ensure(cipher->cipherTextBound(value.size()));
        offset_ += cipher->encrypt(value, {buffer_.data() + offset_, buffer_.size() - offset_});
      }
    }
    return closeFrame(start, cipher);
  } catch (...) {
    offset_ = start;
    throw;
  }
}

}  // namespace vorn
