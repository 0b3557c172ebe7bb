// Key lists of other boxes: their payload and their resolution through the
// engine's resolver.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "store/byte_reader.h"
#include "store/byte_writer.h"
#include "store/key_list.h"
#include "store/type_adapters.h"
#include "store/vorn_error.h"
#include "store/hex_bytes.h"

namespace vorn {
namespace {

using test::hex;
using test::toHex;

class FakeBox : public KeyListBox {
 public:
  bool closed = false;
  std::map<std::string, Value> byText;
  std::map<int64_t, Value> byInt;

  bool isClosed() const override { return closed; }
  std::optional<Value> get(const BoxKey& key) const override {
    if (key.isString()) {
      auto it = byText.find(key.asString());
      if (it != byText.end()) return it->second;
    } else {
      auto it = byInt.find(key.asInt());
      if (it != byInt.end()) return it->second;
    }
    return std::nullopt;
  }
};

// Finds open boxes by lower-cased name, as the engine does.
class FakeEngine : public KeyListResolver {
 public:
  std::map<std::string, std::shared_ptr<FakeBox>> open;
  mutable int lookups = 0;

  std::shared_ptr<KeyListBox> findOpenBox(std::string_view name) const override {
    ++lookups;
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    auto it = open.find(lower);
    return it == open.end() ? nullptr : it->second;
  }
};

class KeyListTest : public ::testing::Test {
 protected:
  KeyListTest() { registry.setKeyListResolver(engine); }

  Value decode(const Bytes& bytes) {
    ByteReader r(bytes.data(), bytes.size(), registry);
    return r.read();
  }
  Bytes encode(const Value& v) {
    ByteWriter w(registry);
    w.write(v);
    return w.toBytes();
  }

  AdapterRegistry registry = AdapterRegistry::withBuiltIns();
  std::shared_ptr<FakeEngine> engine = std::make_shared<FakeEngine>();
};

TEST_F(KeyListTest, EmptyListReadsResolvesAndWritesBack) {
  const Bytes bytes = hex("0C 00 00 00 00 05 69 74 65 6D 73");
  const Value value = decode(bytes);
  ASSERT_EQ(value.kind(), Value::Kind::kKeyList);
  KeyList& list = *value.asKeyList();
  EXPECT_EQ(list.boxName(), "items");
  EXPECT_TRUE(list.keys().empty());
  // No keys: resolves without looking for the box, open or not.
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(engine->lookups, 0);
  EXPECT_EQ(encode(value), bytes);
}

TEST_F(KeyListTest, ResolvesAgainstTheOpenBoxAndDropsMissingKeys) {
  auto box = std::make_shared<FakeBox>();
  box->byText["a"] = Value("A");
  box->byInt[7] = Value(7.5);
  engine->open["items"] = box;
  // "Items", keys "a", 7, "gone"; the name is one byte per character.
  const Bytes bytes = hex("0C 03 00 00 00 05 49 74 65 6D 73 01 01 61 00 07 00 00 00 01 04 67 6F 6E 65");
  const Value value = decode(bytes);
  KeyList& list = *value.asKeyList();
  ASSERT_EQ(list.keys().size(), 3u);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list.at(0).key, BoxKey("a"));
  EXPECT_EQ(list.at(0).value, Value("A"));
  EXPECT_EQ(list.at(1).value, Value(7.5));

  // Remembered: later changes to the box are not seen.
  box->byText.erase("a");
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(engine->lookups, 1);

  EXPECT_EQ(toHex(encode(value)), "0C 02 00 00 00 05 49 74 65 6D 73 01 01 61 00 07 00 00 00");
}

TEST_F(KeyListTest, BoxNotOpenOrClosed) {
  const Value value = decode(hex("0C 01 00 00 00 05 49 74 65 6D 73 00 01 00 00 00"));
  const char* notOpen = "To use this list, you have to open the box \"Items\" first.";
  try {
    value.asKeyList()->resolve();
    FAIL();
  } catch (const VornError& e) {
    EXPECT_STREQ(e.what(), notOpen);
  }
  ByteWriter w(registry);
  try {
    w.write(value);
    FAIL();
  } catch (const VornError& e) {
    EXPECT_STREQ(e.what(), notOpen);
  }
  EXPECT_EQ(w.size(), 0u);

  auto box = std::make_shared<FakeBox>();
  box->closed = true;
  engine->open["items"] = box;
  try {
    value.asKeyList()->resolve();
    FAIL();
  } catch (const VornError& e) {
    EXPECT_STREQ(e.what(), "Box has already been closed.");
  }
}

TEST_F(KeyListTest, ListOutlivingItsEngineFindsNoBox) {
  engine->open["items"] = std::make_shared<FakeBox>();
  const Value value = decode(hex("0C 01 00 00 00 05 69 74 65 6D 73 00 01 00 00 00"));
  registry.setKeyListResolver(nullptr);
  engine.reset();
  EXPECT_THROW(value.asKeyList()->resolve(), VornError);
}

TEST_F(KeyListTest, NamesAreOneBytePerCharacter) {
  auto box = std::make_shared<FakeBox>();
  engine->open["caf\xC3\xA9"] = box;
  // A made list: its name is UTF-8 text, written as character codes.
  auto list = std::make_shared<KeyList>("caf\xC3\xA9", std::vector<BoxKey>{});
  const Bytes bytes = encode(Value(list));
  EXPECT_EQ(toHex(bytes), "0C 00 00 00 00 04 63 61 66 E9");
  EXPECT_EQ(decode(bytes).asKeyList()->boxName(), "caf\xC3\xA9");

  const char* refused =
      "Cannot write key list: its box name must be at most 255 characters with codes 0 to 255.";
  for (const std::string& name : {std::string("\xE2\x82\xAC"), std::string(256, 'n')}) {
    auto bad = std::make_shared<KeyList>(name, std::vector<BoxKey>{});
    ByteWriter w(registry);
    try {
      w.write(Value(bad));
      ADD_FAILURE();
    } catch (const VornError& e) {
      EXPECT_STREQ(e.what(), refused);
    }
  }
}

TEST_F(KeyListTest, DamagedKeyKind) {
  try {
    decode(hex("0C 01 00 00 00 01 61 05 00 00 00 00"));
    FAIL();
  } catch (const VornError& e) {
    EXPECT_STREQ(e.what(), "Unsupported key type. Frame might be corrupted.");
  }
}

}  // namespace
}  // namespace vorn
