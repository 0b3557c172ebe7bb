// Fuzzes frame and value decoding with hostile bytes. The first input byte
// picks what the rest is:
//   0: one typed value;
//   1: a stream of frames, no cipher;
//   2: a key and value field, wrapped in a frame with a correct CRC;
//   3: the same under a value cipher.
// Decoding may fail only with the store's own errors. Whatever decodes must
// encode again, and that encoding must decode and re-encode to itself: the
// writer never refuses what the reader accepts.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>

#include "store/box_cipher.h"
#include "store/byte_reader.h"
#include "store/byte_writer.h"
#include "store/crc32.h"
#include "store/key_list.h"
#include "store/type_adapters.h"

namespace {

using namespace vorn;

// Every key list resolves: its box holds every key (as null).
class AnyBox : public KeyListBox {
 public:
  bool isClosed() const override { return false; }
  std::optional<Value> get(const BoxKey&) const override { return Value(); }
};

class AnyEngine : public KeyListResolver {
 public:
  std::shared_ptr<KeyListBox> findOpenBox(std::string_view) const override {
    return std::make_shared<AnyBox>();
  }
};

const AdapterRegistry& registry() {
  static const AdapterRegistry r = [] {
    AdapterRegistry built = AdapterRegistry::withBuiltIns();
    built.setKeyListResolver(std::make_shared<AnyEngine>());
    return built;
  }();
  return r;
}

const AesBoxCipher& cipher() {
  static const AesBoxCipher c([] {
    std::vector<int> key;
    for (int i = 0; i < 32; ++i) key.push_back(i * 7);
    return key;
  }());
  return c;
}

void require(bool ok) {
  if (!ok) __builtin_trap();
}

// encode(value) decodes and encodes again to the same bytes.
void checkValueRoundTrip(const Value& value) {
  ByteWriter first(registry());
  first.write(value);  // must not throw
  const Bytes bytes = first.toBytes();
  ByteReader reader(bytes.data(), bytes.size(), registry());
  const Value again = reader.read();
  require(reader.remainingBytes() == 0);
  ByteWriter second(registry());
  second.write(again);
  require(second.toBytes() == bytes);
}

void checkFrameRoundTrip(const Frame& frame, const BoxCipher* c) {
  ByteWriter writer(registry());
  const uint32_t length = writer.encodeFrame(frame, c);
  const Bytes bytes = writer.toBytes();
  ByteReader reader(bytes.data(), bytes.size(), registry());
  const std::optional<Frame> again = reader.decodeFrame(c, 0);
  require(again.has_value() && again->length == length && again->key == frame.key &&
          again->deleted == frame.deleted);
  if (!frame.deleted) checkValueRoundTrip(again->value);
}

void decodeValue(const uint8_t* data, size_t size) {
  std::optional<Value> value;
  try {
    ByteReader reader(data, size, registry());
    value = reader.read();
  } catch (const std::exception&) {
    return;
  }
  checkValueRoundTrip(*value);
}

void decodeFrames(const uint8_t* data, size_t size, const BoxCipher* c) {
  std::vector<Frame> frames;
  try {
    ByteReader reader(data, size, registry());
    while (auto frame = reader.decodeFrame(c, static_cast<int64_t>(reader.position()))) {
      frames.push_back(std::move(*frame));
    }
  } catch (const std::exception&) {
  }
  for (const Frame& frame : frames) checkFrameRoundTrip(frame, c);
}

void decodeWrapped(const uint8_t* data, size_t size, const BoxCipher* c) {
  Bytes frame(4);
  frame.insert(frame.end(), data, data + size);
  const uint32_t length = static_cast<uint32_t>(frame.size() + 4);
  for (int i = 0; i < 4; ++i) frame[i] = static_cast<uint8_t>(length >> (8 * i));
  const uint32_t crc = crc32(frame.data(), frame.size(), c ? c->keyChecksum() : 0);
  for (int i = 0; i < 4; ++i) frame.push_back(static_cast<uint8_t>(crc >> (8 * i)));
  decodeFrames(frame.data(), frame.size(), c);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0] % 4;
  ++data, --size;
  switch (mode) {
    case 0: decodeValue(data, size); break;
    case 1: decodeFrames(data, size, nullptr); break;
    case 2: decodeWrapped(data, size, nullptr); break;
    default: decodeWrapped(data, size, &cipher()); break;
  }
  return 0;
}
