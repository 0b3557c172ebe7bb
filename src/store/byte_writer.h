// ByteWriter: encodes keys, frames and typed values into a growable
// buffer. It refuses, with a VornError, whatever the box file format cannot
// hold, so that no refused key or value ever reaches a file: string keys
// over 255 UTF-8 bytes, integer keys outside 0 to 4294967295, text that is
// not valid UTF-8, counts above 4294967295, values nested deeper than
// kMaxValueDepth. A failed encodeFrame leaves the writer as it was.
#ifndef SORVANTA_STORE_BYTE_WRITER_H_
#define SORVANTA_STORE_BYTE_WRITER_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "store/box_key.h"
#include "store/frame.h"
#include "store/value.h"
#include "store/value_depth.h"

namespace vorn {

class AdapterRegistry;
class BoxCipher;

class ByteWriter {
 public:
  static constexpr size_t kInitialSize = 4096;

  // registry must outlive the writer.
  explicit ByteWriter(const AdapterRegistry& registry);

  // Bytes written so far.
  size_t size() const { return offset_; }
  const uint8_t* data() const { return buffer_.data(); }
  Bytes toBytes() const { return Bytes(buffer_.begin(), buffer_.begin() + offset_); }
  // The size of the buffer: 4096 at first, then a power of two.
  size_t capacity() const { return buffer_.size(); }
  // Forgets what was written; keeps the buffer.
  void reset() { offset_ = 0; }
  const AdapterRegistry& registry() const { return registry_; }

  void writeByte(uint8_t byte);
  void writeUint32(uint32_t value);
  void writeDouble(double value);
  void writeBytes(const uint8_t* data, size_t length);
  void writeBytes(const Bytes& bytes) { writeBytes(bytes.data(), bytes.size()); }
  // The UTF-8 bytes of text, preceded by their count when withLength.
  void writeString(std::string_view text, bool withLength = true);

  void encodeKey(const BoxKey& key);
  // Appends the frame (its value enciphered when cipher is set) and
  // returns its total length; the caller stores it in frame.length.
  uint32_t encodeFrame(const Frame& frame, const BoxCipher* cipher);
  // The same for a value already encoded (its type-id byte and payload):
  // appends the frame of key holding value (enciphered when cipher is set),
  // or the deletion frame of key when deleted, and returns its length.
  uint32_t encodeFrame(const BoxKey& key, std::span<const uint8_t> value, bool deleted,
                       const BoxCipher* cipher);

  // One typed value: its type-id byte and payload. A refused value leaves
  // the writer as it was.
  void write(const Value& value);

  // Payload writers, without a type-id byte.
  void writeInt(int64_t value);  // the nearest binary64
  void writeBool(bool value);
  void writeByteList(const Bytes& bytes);
  void writeIntList(const IntList& list);
  void writeDoubleList(const DoubleList& list);
  void writeBoolList(const BoolList& list);
  void writeStringList(const StringList& list);
  void writeList(const List& list);
  void writeMap(const Map& map);
  void writeKeyList(KeyList& list);

  // Writes a count as uint32; counts above 4294967295 are refused.
  void writeCount(size_t count);

 private:
  // Ends the frame that starts at start: stores its length there and
  // appends its CRC.
  uint32_t closeFrame(size_t start, const BoxCipher* cipher);
  // Makes room for n more bytes (see the growth rule in byte_writer.cc).
  void ensure(size_t n);
  void writeValue(const Value& value);

  const AdapterRegistry& registry_;
  std::vector<uint8_t> buffer_;
  size_t offset_ = 0;
  int depth_ = 0;
};

}  // namespace vorn

#endif  // SORVANTA_STORE_BYTE_WRITER_H_
