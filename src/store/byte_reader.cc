// ByteReader: primitives, keys and frames. Typed values: value_reader.cc.
#include "store/byte_reader.h"

#include <bit>
#include <cstring>
#include <stdexcept>

#include "store/box_cipher.h"
#include "store/crc32.h"
#include "store/format_error.h"
#include "store/little_endian.h"
#include "store/utf8.h"
#include "store/vorn_error.h"

namespace vorn {
namespace {

const char kNotEnoughBytes[] = "Not enough bytes available.";

}  // namespace

ByteReader::ByteReader(const uint8_t* data, size_t length, const AdapterRegistry& registry)
    : data_(data), length_(length), limit_(length), registry_(registry) {}

void ByteReader::require(size_t n) const {
  if (n > limit_ - position_) throw std::out_of_range(kNotEnoughBytes);
}

void ByteReader::requireItems(uint32_t count, size_t minItemSize) const {
  // count < 2^32 and minItemSize is small: the product cannot overflow.
  require(static_cast<size_t>(count) * minItemSize);
}

void ByteReader::seek(size_t position) {
  if (position > length_) throw std::out_of_range(kNotEnoughBytes);
  position_ = position;
  limit_ = length_;
}

uint8_t ByteReader::readByte() {
  require(1);
  return data_[position_++];
}

uint32_t ByteReader::readUint32() {
  require(4);
  const uint32_t v = load32(data_ + position_);
  position_ += 4;
  return v;
}

double ByteReader::readDouble() {
  require(8);
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = bits << 8 | data_[position_ + i];
  position_ += 8;
  return std::bit_cast<double>(bits);
}

Bytes ByteReader::readBytes(size_t n) {
  require(n);
  Bytes out(data_ + position_, data_ + position_ + n);
  position_ += n;
  return out;
}

std::string ByteReader::readString(size_t n) {
  require(n);
  std::string text(reinterpret_cast<const char*>(data_ + position_), n);
  if (!checkedText_ && !isValidUtf8(text)) throw FormatError("Invalid UTF-8 text.");
  position_ += n;
  return text;
}

std::string ByteReader::readString() { return readString(readUint32()); }

void ByteReader::setReadLimit(size_t n) {
  require(n);
  limit_ = position_ + n;
}

void ByteReader::clearReadLimit() { limit_ = length_; }

BoxKey ByteReader::decodeKey() {
  switch (readByte()) {
    case 0:
      return BoxKey(readUint32());
    case 1: {
      const uint8_t n = readByte();
      return BoxKey(readString(n));
    }
    default:
      throw VornError("Unsupported key type. Frame might be corrupted.");
  }
}

std::optional<Frame> ByteReader::decodeFrame(const BoxCipher* cipher, int64_t frameOffset) {
  const size_t start = position_;
  if (remainingBytes() < 4) return std::nullopt;
  const uint32_t length = readUint32();
  if (length < 8 || remainingBytes() < length - 4) {
    position_ = start;
    return std::nullopt;
  }
  const uint8_t* frame = data_ + start;
  const uint32_t stored = load32(frame + length - 4);
  if (crc32(frame, length - 4, cipher ? cipher->keyChecksum() : 0) != stored) {
    position_ = start;
    return std::nullopt;
  }

  setReadLimit(length - 8);
  BoxKey key = decodeKey();
  Frame result;
  if (remainingBytes() == 0) {
    result = Frame::deletion(std::move(key));
  } else if (!cipher) {
    result = Frame::live(std::move(key), read());
  } else {
    const size_t sealed = remainingBytes();
    Bytes plain(sealed);
    const size_t n = cipher->decrypt({data_ + position_, sealed}, plain);
    position_ += sealed;
    ByteReader inner(plain.data(), n, registry_);
    result = Frame::live(std::move(key), inner.read());
  }
  result.length = length;
  result.offset = frameOffset;

  // Whatever the value left unread before the CRC is padding: jump to the end
  // of the field without looking at it.
  position_ = limit_;
  clearReadLimit();
  position_ += 4;
  return result;
}

}  // namespace vorn
