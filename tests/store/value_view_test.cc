// Values read in place: a field found in an encoded map is the field that
// decoding gives, repeated keys included; check() refuses exactly what the
// reader refuses; hostile bytes fail cleanly.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "store/byte_reader.h"
#include "store/byte_writer.h"
#include "store/hex_bytes.h"
#include "store/type_adapters.h"
#include "store/value_view.h"

namespace vorn {
namespace {

using test::hex;
using test::toHex;

const AdapterRegistry kViewRegistry = AdapterRegistry::withBuiltIns();

Bytes encodeForView(const Value& v) {
  ByteWriter w(kViewRegistry);
  w.write(v);
  return w.toBytes();
}

ValueView checkedView(const Bytes& bytes) {
  return ValueView(bytes.data(), bytes.size(), kViewRegistry,
                   ValueView::check(bytes.data(), bytes.size(), kViewRegistry));
}

// A record shaped like a sale: texts, numbers, null, nested list of maps.
Value record() {
  return Map{{"id", "6650a1c2f0e9b3d4c5a6b7c8"},
             {"saleNumber", "S-000042"},
             {"customerId", nullptr},
             {"items", List{Map{{"itemName", "Caf\xC3\xA9"}, {"price", 7.5}, {"quantity", 2}},
                            Map{{"itemName", "P\xC3\xA3o"}, {"price", 0.5}, {"quantity", 10}}}},
             {"total", 20.0},
             {"synced", false},
             {"tags", StringList{"a", "b"}},
             {"createdAt", "2024-07-19T10:11:12.345"}};
}

// An encoded map whose entries are given as (key, value) in stored order,
// repeats allowed (the writer itself never repeats a key).
Bytes mapBytes(const std::vector<std::pair<Value, Value>>& entries) {
  ByteWriter w(kViewRegistry);
  w.writeByte(11);
  w.writeUint32(static_cast<uint32_t>(entries.size()));
  for (const auto& [key, value] : entries) {
    w.write(key);
    w.write(value);
  }
  return w.toBytes();
}

TEST(ValueViewTest, FindsEveryFieldAsDecodingGivesIt) {
  const Bytes bytes = encodeForView(record());
  const Map decoded = ByteReader(bytes.data(), bytes.size(), kViewRegistry).read().asMap();
  for (const ValueView& view :
       {checkedView(bytes), ValueView(bytes.data(), bytes.size(), kViewRegistry)}) {
    for (const MapEntry& e : decoded.entries()) {
      const std::optional<ValueView> field = view.find(e.key.asString());
      ASSERT_TRUE(field) << e.key.asString();
      EXPECT_EQ(field->decode(), e.value) << e.key.asString();
    }
    EXPECT_FALSE(view.find("absent"));
    EXPECT_FALSE(view.find("item"));  // a prefix of a key is no key
    EXPECT_EQ(view.find("saleNumber")->text(), "S-000042");
    EXPECT_EQ(view.decode(), Value(decoded));
    // Several fields in one walk give what find gives for each.
    const std::vector<std::string_view> names = {"createdAt", "absent", "id", "createdAt"};
    std::vector<std::optional<ValueView>> found(names.size());
    view.findAll(names, found);
    EXPECT_EQ(found[0]->text(), "2024-07-19T10:11:12.345");
    EXPECT_FALSE(found[1]);
    EXPECT_EQ(found[2]->text(), "6650a1c2f0e9b3d4c5a6b7c8");
    EXPECT_EQ(found[3]->text(), found[0]->text());
  }
  // Fields of nested maps are found the same way.
  const ValueView items = *checkedView(bytes).find("items");
  EXPECT_EQ(items.decode().asList().size(), 2u);
  EXPECT_FALSE(checkedView(encodeForView(Value("text"))).find("id"));
}

TEST(ValueViewTest, RepeatedKeysGiveTheLastValueAsDecodingDoes) {
  const Bytes bytes = mapBytes({{"a", 1}, {"b", 2}, {"a", 3}, {7, "int key"}});
  const ValueFacts facts = ValueView::check(bytes.data(), bytes.size(), kViewRegistry);
  EXPECT_TRUE(facts.checked);
  EXPECT_FALSE(facts.distinctTextKeys);
  EXPECT_FALSE(facts.allMapsDistinct);
  const ValueView view(bytes.data(), bytes.size(), kViewRegistry, facts);
  EXPECT_EQ(view.find("a")->decode(), Value(3));
  EXPECT_EQ(view.find("b")->decode(), Value(2));
  EXPECT_EQ(view.decode(), ByteReader(bytes.data(), bytes.size(), kViewRegistry).read());
  EXPECT_EQ(view.decode().asMap().size(), 3u);

  // Distinct text keys are told apart from repeats at every depth.
  const Bytes distinct = encodeForView(record());
  const ValueFacts ok = ValueView::check(distinct.data(), distinct.size(), kViewRegistry);
  EXPECT_TRUE(ok.distinctTextKeys);
  EXPECT_TRUE(ok.allMapsDistinct);
  // A repeat inside a nested map: the outer keys are still distinct.
  const Bytes inner = mapBytes({{"k", 1}, {"k", 2}});
  const Bytes outer = [&] {
    ByteWriter w(kViewRegistry);
    w.writeByte(11);
    w.writeUint32(1);
    w.write(Value("x"));
    w.writeBytes(inner);
    return w.toBytes();
  }();
  const ValueFacts outerFacts = ValueView::check(outer.data(), outer.size(), kViewRegistry);
  EXPECT_TRUE(outerFacts.distinctTextKeys);
  EXPECT_FALSE(outerFacts.allMapsDistinct);
  EXPECT_EQ(ValueView(outer.data(), outer.size(), kViewRegistry, outerFacts).decode(),
            Value(Map{{"x", Map{{"k", 2}}}}));
}

// check() accepts what the reader reads, spanning the same bytes, and fails
// with the reader's error on everything the reader refuses.
TEST(ValueViewTest, CheckAgreesWithTheReader) {
  const std::vector<Bytes> cases = {
      encodeForView(record()),
      encodeForView(Value(IntList{1, 2, 3})),
      encodeForView(Value(BoolList{true, false})),
      encodeForView(Value(DoubleList{0.5})),
      encodeForView(Value(Bytes{1, 2, 3})),
      encodeForView(Value(DateTime{1500, true})),
      encodeForView(Value(BigInt{"-123"})),
      hex("0C 00 00 00 00 05 69 74 65 6D 73"),        // an empty key list
      hex("0C 01 00 00 00 01 61 01 02 68 C3"),        // a key list key of bad UTF-8
      hex("0C 01 00 00 00 01 61 02 00"),              // a key list key of kind 2
      hex("04 02 00 00 00 C3"),                       // text cut short
      hex("04 01 00 00 00 FF"),                       // bad UTF-8
      hex("01 00 00 00 00 00 00 F8 7F"),              // NaN where an integer is
      hex("06 02 00 00 00 00 00 00 00 00 00 F0 7F"),  // list count beyond the bytes
      hex("0D"),                                      // no adapter for 13
      hex("10 00 00 00 00 00 00 F0 7F"),              // date out of range
      hex("11 02 2D 41"),                             // big integer not decimal
      hex("0B 02 00 00 00 04 01 00 00 00 61 00"),     // map of 2 entries holding 1
      hex("0A FF FF FF FF 00"),                       // list count beyond the bytes
      hex(""),
  };
  // 300 nested lists, then 255 nested lists holding a map with one key.
  Bytes deep;
  for (int i = 0; i < 300; ++i) {
    const Bytes head = hex("0A 01 00 00 00");
    deep.insert(deep.end(), head.begin(), head.end());
  }
  deep.push_back(0);
  Bytes edge;
  for (int i = 0; i < kMaxValueDepth - 1; ++i) {
    const Bytes head = hex("0A 01 00 00 00");
    edge.insert(edge.end(), head.begin(), head.end());
  }
  const Bytes tail = hex("0B 01 00 00 00 00 00");
  edge.insert(edge.end(), tail.begin(), tail.end());
  std::vector<Bytes> all = cases;
  all.push_back(deep);
  all.push_back(edge);
  for (const Bytes& bytes : all) {
    SCOPED_TRACE(toHex(Bytes(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), 24))));
    std::string readError, checkError;
    size_t readSize = 0, checkSize = 0;
    try {
      ByteReader reader(bytes.data(), bytes.size(), kViewRegistry);
      reader.read();
      readSize = reader.position();
    } catch (const std::exception& e) {
      readError = e.what();
    }
    try {
      ValueView::check(bytes.data(), bytes.size(), kViewRegistry, &checkSize);
    } catch (const std::exception& e) {
      checkError = e.what();
    }
    EXPECT_EQ(checkError, readError);
    EXPECT_EQ(checkSize, readSize);
    if (readError.empty()) {
      EXPECT_EQ(ValueView(bytes.data(), bytes.size(), kViewRegistry).encodedSize(), readSize);
    }
  }
}

// Reading in place never passes the bytes it was given, whatever they claim.
TEST(ValueViewTest, HostileBytesFailInsteadOfReadingPastTheEnd) {
  const Bytes bytes = encodeForView(record());
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    // A copy of exactly cut bytes, so that a read past it is caught.
    const Bytes prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    const ValueView view(prefix.data(), prefix.size(), kViewRegistry);
    EXPECT_ANY_THROW(view.find("createdAt")) << cut;
    EXPECT_ANY_THROW(view.encodedSize()) << cut;
  }
  // A text claiming more bytes than there are.
  const Bytes text = hex("04 FF FF FF FF 61");
  EXPECT_THROW(ValueView(text.data(), text.size(), kViewRegistry).text(), std::out_of_range);
  const Bytes claims = hex("0B FF FF FF 7F 04 01 00 00 00 61 00");
  EXPECT_THROW(ValueView(claims.data(), claims.size(), kViewRegistry).find("a"), std::out_of_range);
}

}  // namespace
}  // namespace vorn
