// The adapter registry and the three built-in adapters.
#include <gtest/gtest.h>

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

Bytes encodeWith(const AdapterRegistry& registry, const Value& v) {
  ByteWriter w(registry);
  w.write(v);
  return w.toBytes();
}

Value decodeWith(const AdapterRegistry& registry, const Bytes& bytes) {
  ByteReader r(bytes.data(), bytes.size(), registry);
  return r.read();
}

template <typename Fn>
std::string adapterErrorOf(Fn fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no error)";
}

// Writes a fixed marker byte; stands in for a caller's adapter.
class MarkerAdapter : public TypeAdapter {
 public:
  MarkerAdapter(int id, std::string type) : id_(id), type_(std::move(type)) {}
  int typeId() const override { return id_; }
  std::string valueType() const override { return type_; }
  Value read(ByteReader& reader) const override { return Value(int64_t{reader.readByte()}); }
  void write(ByteWriter& writer, const Value&) const override { writer.writeByte(0xEE); }

 private:
  int id_;
  std::string type_;
};

TEST(AdapterRegistryTest, BuiltInsInTheEnginesOrder) {
  const AdapterRegistry registry = AdapterRegistry::withBuiltIns();
  const auto& adapters = registry.adapters();
  ASSERT_EQ(adapters.size(), 3u);
  const std::pair<int, const char*> expected[] = {
      {18, "DateTime"}, {16, "ZonelessDateTime"}, {17, "BigInt"}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(adapters[i].typeId, expected[i].first);
    EXPECT_EQ(adapters[i].valueType, expected[i].second);
    EXPECT_EQ(registry.adapterForId(expected[i].first), adapters[i].adapter.get());
  }
  EXPECT_EQ(registry.adapterForId(13), nullptr);
  // Exact type first: a zoneless date-time is also a date-time, yet 16.
  EXPECT_EQ(registry.adapterForValue(ZonelessDateTime{0})->typeId(), 16);
  EXPECT_EQ(registry.adapterForValue(DateTime{0, true})->typeId(), 18);
  EXPECT_EQ(registry.adapterForValue(BigInt{"1"})->typeId(), 17);
}

TEST(AdapterRegistryTest, ReplacingKeepsThePlaceAndIdsAreChecked) {
  AdapterRegistry registry = AdapterRegistry::withBuiltIns();
  auto mine = std::make_shared<MarkerAdapter>(18, "DateTime");
  registry.registerAdapter(mine);
  ASSERT_EQ(registry.adapters().size(), 3u);
  EXPECT_EQ(registry.adapters()[0].adapter.get(), mine.get());
  EXPECT_EQ(toHex(encodeWith(registry, DateTime{0, false})), "12 EE");
  // A zoneless date-time still matches 16 exactly before 18 as a subtype.
  EXPECT_EQ(registry.adapterForValue(ZonelessDateTime{0})->typeId(), 16);

  for (int id : {-1, 0, 12, 256}) {
    EXPECT_EQ(
        adapterErrorOf([&] { registry.registerAdapter(std::make_shared<MarkerAdapter>(id, "X")); }),
        "Cannot register adapter with typeId " + std::to_string(id) +
            ". Adapter type ids must lie in 13 to 255.");
  }
  registry.registerAdapter(std::make_shared<MarkerAdapter>(13, "X"));
  registry.registerAdapter(std::make_shared<MarkerAdapter>(255, "Y"));
  EXPECT_EQ(decodeWith(registry, hex("FF 09")), Value(9));
}

struct Widget : AdapterValue {
  std::string typeName() const override { return "Widget"; }
  bool equals(const AdapterValue&) const override { return true; }
};

TEST(AdapterRegistryTest, ObjectTypeAdapterWarnsAndTakesUnknownValues) {
  AdapterRegistry registry;
  ::testing::internal::CaptureStderr();
  registry.registerAdapter(std::make_shared<MarkerAdapter>(40, "Object"));
  const std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(printed,
            "Registering type adapters for dynamic type is must be avoided, otherwise all the "
            "write requests to Vorn will be handled by given adapter. Please explicitly provide "
            "adapter type on registerAdapter method to avoid this kind of issues. For example if "
            "you want to register MyTypeAdapter for MyType class you can call like this: "
            "registerAdapter<MyType>(MyTypeAdapter())\n");
  const Value widget(std::shared_ptr<const AdapterValue>(std::make_shared<Widget>()));
  EXPECT_EQ(toHex(encodeWith(registry, widget)), "28 EE");
  // Built-in kinds never reach an adapter.
  EXPECT_EQ(toHex(encodeWith(registry, Value(true))), "03 01");
}

TEST(BuiltInAdaptersTest, ExactBytes) {
  const AdapterRegistry registry = AdapterRegistry::withBuiltIns();
  struct Case {
    Value value;
    std::string bytes;
  } cases[] = {
      {DateTime{1000, true}, "12 00 00 00 00 00 00 F0 3F 01"},
      {DateTime{0, false}, "12 00 00 00 00 00 00 00 00 00"},
      {ZonelessDateTime{-1000}, "10 00 00 00 00 00 00 F0 BF"},
      {BigInt{"12345678901234567890"},
       "11 14 31 32 33 34 35 36 37 38 39 30 31 32 33 34 35 36 37 38 39 30"},
      {BigInt{"-5"}, "11 02 2D 35"},
      {BigInt{"0"}, "11 01 30"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toHex(encodeWith(registry, c.value)), c.bytes);
    EXPECT_EQ(decodeWith(registry, hex(c.bytes)), c.value) << c.bytes;
  }
}

TEST(BuiltInAdaptersTest, MillisecondsRoundTowardThePast) {
  const AdapterRegistry registry = AdapterRegistry::withBuiltIns();
  struct Case {
    int64_t micros, readBack;
  } cases[] = {{1500, 1000}, {-1, -1000}, {-1000, -1000}, {-1001, -2000}, {999, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(decodeWith(registry, encodeWith(registry, DateTime{c.micros, true})),
              Value(DateTime{c.readBack, true}));
    EXPECT_EQ(decodeWith(registry, encodeWith(registry, ZonelessDateTime{c.micros})),
              Value(ZonelessDateTime{c.readBack}));
  }
  // The ends of the valid range survive.
  const int64_t end = int64_t{8640000000000000} * 1000;
  EXPECT_EQ(decodeWith(registry, encodeWith(registry, ZonelessDateTime{end})),
            Value(ZonelessDateTime{end}));
  EXPECT_EQ(decodeWith(registry, encodeWith(registry, DateTime{-end, false})),
            Value(DateTime{-end, false}));
}

TEST(BuiltInAdaptersTest, BigIntTextIsCanonical) {
  const AdapterRegistry registry = AdapterRegistry::withBuiltIns();
  EXPECT_EQ(toHex(encodeWith(registry, BigInt{"-007"})), "11 02 2D 37");
  EXPECT_EQ(toHex(encodeWith(registry, BigInt{"-0"})), "11 01 30");
  EXPECT_EQ(decodeWith(registry, hex("11 03 30 30 39")), Value(BigInt{"9"}));
  const std::string longest(255, '9');
  EXPECT_EQ(decodeWith(registry, encodeWith(registry, BigInt{longest})), Value(BigInt{longest}));
}

TEST(BuiltInAdaptersTest, Refusals) {
  const AdapterRegistry registry = AdapterRegistry::withBuiltIns();
  const int64_t beyond = (int64_t{8640000000000000} + 1) * 1000;
  struct WriteCase {
    Value value;
    const char* error;
  } writes[] = {
      {DateTime{beyond, true}, "Date-time is outside the valid range."},
      {ZonelessDateTime{-beyond}, "Date-time is outside the valid range."},
      {BigInt{std::string(256, '1')},
       "Cannot write big integer: its text is longer than 255 characters."},
      {BigInt{"12a"}, "Cannot write big integer: its text is not a decimal integer."},
      {BigInt{""}, "Cannot write big integer: its text is not a decimal integer."},
      {BigInt{"+1"}, "Cannot write big integer: its text is not a decimal integer."},
  };
  for (const auto& c : writes) {
    EXPECT_EQ(adapterErrorOf([&] { encodeWith(registry, c.value); }), c.error);
    EXPECT_THROW(encodeWith(registry, c.value), VornError);
  }
  struct ReadCase {
    const char* bytes;
    const char* error;
  } reads[] = {
      {"10 01 00 DC C2 08 B2 3E 43", "Date-time is outside the valid range."},  // 8.64e15 + 1
      {"12 00 00 00 00 00 00 F8 7F 01", "Stored integer is not a finite number."},
      {"11 01 2D", "Invalid big integer text."},
      {"11 00", "Invalid big integer text."},
      {"11 02 31 20", "Invalid big integer text."},
      {"11 05 31", "Not enough bytes available."},
      {"12 00 00 00 00 00 00 F0 3F", "Not enough bytes available."},
  };
  for (const auto& c : reads) {
    EXPECT_EQ(adapterErrorOf([&] { decodeWith(registry, hex(c.bytes)); }), c.error) << c.bytes;
  }
}

}  // namespace
}  // namespace vorn
