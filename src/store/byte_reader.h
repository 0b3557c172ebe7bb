// ByteReader: reads keys, frames and typed values from a byte buffer that
// it does not own. Every byte is treated as hostile: no read passes the
// limit, no allocation is sized by a count that the remaining bytes cannot
// back, and nesting of values is capped at kMaxValueDepth.
//
// A read past the limit fails with std::out_of_range "Not enough bytes
// available."; malformed UTF-8 with FormatError. After a failure the reader
// is not to be used again.
#ifndef SORVANTA_STORE_BYTE_READER_H_
#define SORVANTA_STORE_BYTE_READER_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "store/box_key.h"
#include "store/frame.h"
#include "store/value.h"
#include "store/value_depth.h"

namespace vorn {

class AdapterRegistry;
class BoxCipher;

class ByteReader {
 public:
  // Reads length bytes at data (which must outlive the reader). The
  // registry must outlive the reader too.
  ByteReader(const uint8_t* data, size_t length, const AdapterRegistry& registry);

  size_t position() const { return position_; }
  size_t remainingBytes() const { return limit_ - position_; }
  size_t bufferLength() const { return length_; }
  const AdapterRegistry& registry() const { return registry_; }

  // Moves to position (at most the buffer length; std::out_of_range else)
  // and clears the read limit.
  void seek(size_t position);

  // For bytes that passed ValueView::check: text is not checked for UTF-8
  // again, and with distinctMaps (every map's keys are distinct texts) map
  // keys are not searched for repeats. Reads stay bounds-checked.
  void trustChecked(bool distinctMaps) {
    checkedText_ = true;
    distinctMaps_ = distinctMaps;
  }

  uint8_t readByte();
  uint32_t readUint32();
  double readDouble();
  Bytes readBytes(size_t n);
  // The next n bytes as UTF-8 text (malformed input fails with FormatError).
  std::string readString(size_t n);
  // A readUint32 count, then that many bytes as UTF-8 text.
  std::string readString();

  // The limit becomes position + n; fails when that is beyond the limit.
  void setReadLimit(size_t n);
  // The limit goes back to the buffer length.
  void clearReadLimit();

  // One key: kind byte 0 and a uint32, or kind byte 1, a count byte and
  // UTF-8 bytes. Another kind byte fails with VornError "Unsupported key
  // type. Frame might be corrupted.".
  BoxKey decodeKey();

  // One frame from the position. Nothing when the bytes left are too few,
  // the length field is below 8 or beyond the bytes left, or the CRC
  // (started at cipher's keyChecksum, else 0) does not match; the position
  // is then unchanged. Else the frame, with offset frameOffset, and the
  // position after it. Errors inside a frame whose CRC matched propagate.
  std::optional<Frame> decodeFrame(const BoxCipher* cipher, int64_t frameOffset);

  // One typed value: its type-id byte and payload.
  Value read();
  // read() into out, building the value in place: the parts of a list or
  // map are read where they stay, not moved there.
  void readInto(Value& out);

  // Payload readers, without a type-id byte.
  int64_t readInt();  // binary64 truncated toward zero, saturating
  bool readBool();    // any non-zero byte is true
  Bytes readByteList();
  IntList readIntList();
  DoubleList readDoubleList();
  BoolList readBoolList();
  StringList readStringList();
  List readList();
  Map readMap();
  std::shared_ptr<KeyList> readKeyList();

 private:
  // Fails unless n bytes remain before the limit.
  void require(size_t n) const;
  void readListInto(List& list);
  void readMapInto(Map& map);
  // Fails unless count items of at least minItemSize bytes each can remain.
  void requireItems(uint32_t count, size_t minItemSize) const;

  const uint8_t* data_;
  size_t length_;
  size_t position_ = 0;
  size_t limit_;
  const AdapterRegistry& registry_;
  int depth_ = 0;
  bool checkedText_ = false;
  bool distinctMaps_ = false;
};

}  // namespace vorn

#endif  // SORVANTA_STORE_BYTE_READER_H_
