// Typed values: exact bytes of each kind, reading hostile payloads.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "store/byte_reader.h"
#include "store/byte_writer.h"
#include "store/format_error.h"
#include "store/type_adapters.h"
#include "store/vorn_error.h"
#include "store/hex_bytes.h"

namespace vorn {
namespace {

using test::hex;
using test::toHex;

const AdapterRegistry kCodecRegistry = AdapterRegistry::withBuiltIns();

Bytes encodeValue(const Value& v) {
  ByteWriter w(kCodecRegistry);
  w.write(v);
  return w.toBytes();
}

Value decodeValue(const Bytes& bytes) {
  ByteReader r(bytes.data(), bytes.size(), kCodecRegistry);
  Value v = r.read();
  EXPECT_EQ(r.remainingBytes(), 0u) << toHex(bytes);
  return v;
}

template <typename Fn>
std::string codecErrorOf(Fn fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(ValueCodecTest, EachKindHasItsBytesAndReadsBack) {
  const char* one = "00 00 00 00 00 00 F0 3F";
  struct Case {
    Value value;
    std::string bytes;
  } cases[] = {
      {Value(), "00"},
      {Value(1), std::string("01 ") + one},
      {Value(1.0), std::string("02 ") + one},
      {Value(-2.5), "02 00 00 00 00 00 00 04 C0"},
      {Value(true), "03 01"},
      {Value(false), "03 00"},
      {Value("hi"), "04 02 00 00 00 68 69"},
      {Value("\xC3\xA9"), "04 02 00 00 00 C3 A9"},
      {Value(""), "04 00 00 00 00"},
      {Value(Bytes{1, 255}), "05 02 00 00 00 01 FF"},
      {Value(IntList{1, 2}),
       std::string("06 02 00 00 00 ") + one + " 00 00 00 00 00 00 00 40"},
      {Value(DoubleList{1.0}), std::string("07 01 00 00 00 ") + one},
      {Value(BoolList{true, false}), "08 02 00 00 00 01 00"},
      {Value(StringList{"a", ""}), "09 02 00 00 00 01 00 00 00 61 00 00 00 00"},
      {Value(List{Value(1), Value()}), std::string("0A 02 00 00 00 01 ") + one + " 00"},
      {Value(List{}), "0A 00 00 00 00"},
      {Value(Map{{"a", 1}}), std::string("0B 01 00 00 00 04 01 00 00 00 61 01 ") + one},
      {Value(Map{}), "0B 00 00 00 00"},
      {Value(Map{{1, List{Value(Map{})}}}),
       std::string("0B 01 00 00 00 01 ") + one + " 0A 01 00 00 00 0B 00 00 00 00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toHex(encodeValue(c.value)), c.bytes);
    EXPECT_EQ(decodeValue(hex(c.bytes)), c.value) << c.bytes;
  }
}

TEST(ValueCodecTest, ReadingNormalisesWhatItMust) {
  struct Case {
    const char* bytes;
    Value value;
  } cases[] = {
      {"03 07", Value(true)},
      // 2^53 + 1 is stored as the nearest double.
      {"01 00 00 00 00 00 00 40 43", Value(int64_t{9007199254740992})},
      // A fraction in an integer slot is truncated toward zero.
      {"01 00 00 00 00 00 00 FC BF", Value(-1)},  // -1.75
      // Beyond the int64 range: saturated, never undefined.
      {"01 00 00 00 00 00 00 E0 43", Value(std::numeric_limits<int64_t>::max())},
      {"01 00 00 00 00 00 00 F0 C3", Value(std::numeric_limits<int64_t>::min())},
      // A key met twice keeps its first place and its last value.
      {"0B 03 00 00 00 04 01 00 00 00 61 00 04 01 00 00 00 62 00 04 01 00 00 00 61 03 01",
       Value(Map{{"a", true}, {"b", Value()}})},
  };
  for (const auto& c : cases) EXPECT_EQ(decodeValue(hex(c.bytes)), c.value) << c.bytes;
}

TEST(ValueCodecTest, LargestIntegersSurviveTheRoundTrip) {
  const int64_t max = std::numeric_limits<int64_t>::max();
  const int64_t min = std::numeric_limits<int64_t>::min();
  EXPECT_EQ(decodeValue(encodeValue(max)), Value(max));
  EXPECT_EQ(decodeValue(encodeValue(min)), Value(min));
  EXPECT_EQ(decodeValue(encodeValue(IntList{max, min})), Value(IntList{max, min}));
}

TEST(ValueCodecTest, HostilePayloadsFail) {
  struct Case {
    const char* bytes;
    const char* error;
  } cases[] = {
      {"0D", "Cannot read, unknown typeId: 13. Did you forget to register an adapter?"},
      {"FF", "Cannot read, unknown typeId: 255. Did you forget to register an adapter?"},
      // 1000 doubles claimed, 16 bytes left: refused before any item.
      {"07 E8 03 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00",
       "Not enough bytes available."},
      {"06 02 00 00 00 00 00 00 00 00 00 F0 3F", "Not enough bytes available."},
      {"08 05 00 00 00 01", "Not enough bytes available."},
      {"04 FF FF FF FF 61", "Not enough bytes available."},
      {"05 FF FF FF FF", "Not enough bytes available."},
      {"09 FF FF FF 0F", "Not enough bytes available."},
      {"0A FF FF FF FF 00", "Not enough bytes available."},
      {"0B FF FF FF FF 00 00", "Not enough bytes available."},
      {"0C FF FF FF FF 00", "Not enough bytes available."},
      {"02 00 00", "Not enough bytes available."},
      {"", "Not enough bytes available."},
      {"04 02 00 00 00 C3 28", "Invalid UTF-8 text."},
      {"04 03 00 00 00 ED A0 80", "Invalid UTF-8 text."},  // a surrogate
      {"04 02 00 00 00 C0 80", "Invalid UTF-8 text."},     // overlong
      {"01 00 00 00 00 00 00 F8 7F", "Stored integer is not a finite number."},
      {"06 01 00 00 00 00 00 00 00 00 00 F0 FF", "Stored integer is not a finite number."},
  };
  for (const auto& c : cases) {
    const Bytes bytes = hex(c.bytes);
    EXPECT_EQ(codecErrorOf([&] {
                ByteReader r(bytes.data(), bytes.size(), kCodecRegistry);
                r.read();
              }),
              c.error)
        << c.bytes;
  }
}

TEST(ValueCodecTest, NestingIsCappedOnBothSides) {
  Value deepest = Value(List{});
  for (int i = 1; i < kMaxValueDepth; ++i) deepest = Value(List{deepest});
  const Bytes bytes = encodeValue(deepest);  // exactly at the cap
  EXPECT_EQ(decodeValue(bytes), deepest);

  const Value tooDeep = Value(List{deepest});
  const char* message = "Value is nested more than 256 levels deep.";
  EXPECT_EQ(codecErrorOf([&] { encodeValue(tooDeep); }), message);

  Bytes hostile;
  for (int i = 0; i < 100000; ++i) {
    const Bytes level = hex("0A 01 00 00 00");
    hostile.insert(hostile.end(), level.begin(), level.end());
  }
  hostile.push_back(0);
  EXPECT_EQ(codecErrorOf([&] { decodeValue(hostile); }), message);
}

struct Unregistered : AdapterValue {
  std::string typeName() const override { return "Widget"; }
  bool equals(const AdapterValue&) const override { return true; }
};

TEST(ValueCodecTest, WriterRefusesWhatTheFormatCannotHold) {
  struct Case {
    Value value;
    const char* error;
  } cases[] = {
      {Value(std::shared_ptr<const AdapterValue>(std::make_shared<Unregistered>())),
       "Cannot write, unknown type: Widget. Did you forget to register an adapter?"},
      {Value("\xFF"), "Cannot write text that is not valid UTF-8."},
      {Value(StringList{"ok", "\xED\xA0\x80"}), "Cannot write text that is not valid UTF-8."},
      {Value(Map{{"ok", Map{{"\xC3", 1}}}}), "Cannot write text that is not valid UTF-8."},
  };
  for (const auto& c : cases) {
    ByteWriter w(kCodecRegistry);
    w.write(Value(7));
    EXPECT_EQ(codecErrorOf([&] { w.write(c.value); }), c.error);
    EXPECT_EQ(w.size(), 9u);  // the refused value left nothing behind
  }
  // An empty registry knows no date-time either.
  AdapterRegistry empty;
  ByteWriter w(empty);
  EXPECT_EQ(codecErrorOf([&] {
              w.write(DateTime{0, true});
            }),
            "Cannot write, unknown type: DateTime. Did you forget to register an adapter?");
}

}  // namespace
}  // namespace vorn
