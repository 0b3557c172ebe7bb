#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "store/vorn.h"
#include "store/vorn_error.h"
#include "store_test_support.h"

namespace vorn {
namespace {

using testing::TempDir;

// A value of a type no adapter writes.
class Unwritable : public AdapterValue {
 public:
  std::string typeName() const override { return "Unwritable"; }
  bool equals(const AdapterValue&) const override { return true; }
};

std::string valueTextOf(const Value& v) { return v.isString() ? v.asString() : std::to_string(v.asInt()); }

struct BoxTest : ::testing::Test {
  BoxTest() {
    engine.init(dir.path());
    box = engine.openBox("items");
    box->changes().subscribe([this](const BoxChangeEvent& e) { events.push_back(e); });
  }
  int64_t fileSize() {
    return static_cast<int64_t>(std::filesystem::file_size(dir.file("items.vorn")));
  }
  std::vector<BoxKey> keys() {
    std::vector<BoxKey> out;
    for (size_t i = 0; i < box->length(); ++i) out.push_back(box->keyAt(static_cast<int64_t>(i)));
    return out;
  }

  TempDir dir;
  Vorn engine;
  std::shared_ptr<Box> box;
  std::vector<BoxChangeEvent> events;
};

TEST_F(BoxTest, PutGetDelete) {
  EXPECT_FALSE(box->get("a").has_value());
  box->put("a", "one");
  EXPECT_EQ(box->get("a")->asString(), "one");
  EXPECT_EQ(box->length(), 1u);
  box->put("a", "two");
  EXPECT_EQ(box->length(), 1u);
  EXPECT_EQ(box->deletedCount(), 1);
  box->put("n", nullptr);
  ASSERT_TRUE(box->get("n").has_value());  // a stored null is not an absent key
  EXPECT_TRUE(box->get("n")->isNull());
  box->deleteKey("a");
  EXPECT_FALSE(box->get("a").has_value());
  EXPECT_EQ(box->deletedCount(), 2);
  EXPECT_EQ(events,
            (std::vector<BoxChangeEvent>{
                {"a", Value("one")}, {"a", Value("two")}, {"n", Value()}, {"a", std::nullopt}}));
}

TEST_F(BoxTest, WritesThatChangeNothingWriteNothing) {
  box->put("a", 1);
  const int64_t size = fileSize();
  events.clear();
  box->deleteKey("absent");
  box->putAll({});
  box->deleteAll({});
  EXPECT_EQ(fileSize(), size);
  EXPECT_TRUE(events.empty());
}

TEST_F(BoxTest, DeleteAllWritesEachPresentKeyGiven) {
  box->putAll({{"a", 1}, {"b", 2}});
  const int64_t size = fileSize();
  box->deleteAll({"a", "absent", "a"});
  // Two deletion frames of "a": 4 + 1 + 1 + 1 + 4 bytes each.
  EXPECT_EQ(fileSize(), size + 2 * 11);
  EXPECT_EQ(box->deletedCount(), 1);
  EXPECT_EQ(box->length(), 1u);
}

TEST_F(BoxTest, ReadsFollowKeyOrder) {
  box->putAll({{"b", "b"}, {10, "10"}, {"B", "B"}, {2, "2"}, {"ab", "ab"}, {"a", "a"}});
  EXPECT_EQ(keys(), (std::vector<BoxKey>{2, 10, "B", "a", "ab", "b"}));
  std::vector<std::string> values;
  for (const Value& v : box->values()) values.push_back(v.asString());
  EXPECT_EQ(values, (std::vector<std::string>{"2", "10", "B", "a", "ab", "b"}));
  EXPECT_EQ(box->getAt(5).asString(), "b");
  EXPECT_THROW(box->getAt(6), std::out_of_range);
  EXPECT_THROW(box->getAt(-1), std::out_of_range);
}

TEST_F(BoxTest, CustomKeyOrder) {
  BoxOptions options;
  options.keyOrder = [](const BoxKey& a, const BoxKey& b) { return -compareBoxKeys(a, b); };
  auto reversed = engine.openBox("reversed", options);
  reversed->putAll({{1, "1"}, {3, "3"}, {2, "2"}});
  EXPECT_EQ(reversed->getAt(0).asString(), "3");
  EXPECT_EQ(reversed->get(2)->asString(), "2");
  reversed->deleteKey(3);
  EXPECT_FALSE(reversed->get(3).has_value());
}

TEST_F(BoxTest, RefusedWritesChangeNothing) {
  box->putAll({{"a", "before"}, {7, "seven"}});
  const int64_t size = fileSize();
  events.clear();
  struct Case {
    const char* name;
    std::vector<std::pair<BoxKey, Value>> batch;
    std::string messageStart;
  };
  const Case cases[] = {
      {"value no adapter writes",
       {{"a", "new"}, {"b", Value(std::make_shared<Unwritable>())}},
       "Cannot write, unknown type: "},
      {"integer key beyond 32 bits", {{"a", "new"}, {int64_t{4294967296}, 1}}, ""},
      {"negative integer key", {{-1, 1}}, ""},
      {"text key over 255 bytes", {{std::string(256, 'k'), 1}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      box->putAll(c.batch);
      ADD_FAILURE() << "written";
    } catch (const VornError& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with(c.messageStart)) << e.what();
    }
    EXPECT_EQ(box->get("a")->asString(), "before");
    EXPECT_FALSE(box->get("b").has_value());
    EXPECT_EQ(box->length(), 2u);
    EXPECT_EQ(fileSize(), size);
  }
  EXPECT_TRUE(events.empty());
  // A text key of exactly 255 bytes and the greatest integer key are fine.
  box->putAll({{std::string(255, 'k'), 1}, {int64_t{4294967295}, 2}});
  EXPECT_EQ(box->length(), 4u);
}

TEST_F(BoxTest, FramesGetTheirOffsetsWhenAppended) {
  box->put("first", "x");
  const int64_t start = fileSize();
  box->putAll({{"a", std::string(20, 'a')}, {"b", std::string(30, 'b')}, {"c", 1}});
  const StoredFrame* a = box->frameOf("a");
  const StoredFrame* b = box->frameOf("b");
  const StoredFrame* c = box->frameOf("c");
  EXPECT_EQ(a->offset, start);
  EXPECT_EQ(b->offset, start + *a->length);
  EXPECT_EQ(c->offset, start + *a->length + *b->length);
  EXPECT_EQ(fileSize(), c->offset + *c->length);
  EXPECT_EQ(box->frameOf("first")->offset, 0);

  // The same offsets and lengths after a reload.
  const StoredFrame before = *b;
  const int64_t beforeOffset = b->offset;
  engine.close();
  box = engine.openBox("items");
  EXPECT_EQ(*box->frameOf("b"), before);
  EXPECT_EQ(box->frameOf("b")->offset, beforeOffset);
}

// Reads in place by position and by key range, and the keys kept apart
// because they are no record ids: kept through writes, deletions, an undone
// write and a reload.
TEST_F(BoxTest, ViewsRangesAndKeysThatAreNoRecordIds) {
  const std::string early = "6650a1c2f0e9b3d4c5a6b7c8";
  const std::string late = "6650b000f0e9b3d4c5a6b7c8";
  box->putAll({{late, 2}, {"_lan_config", "cfg"}, {5, "five"}, {early, 1},
               {"6650A1C2F0E9B3D4C5A6B7C8", "capitals"}, {"6650a1c2", "short"}});
  const auto odd = [this] {
    return std::vector<BoxKey>(box->nonRecordIdKeys().begin(), box->nonRecordIdKeys().end());
  };
  EXPECT_EQ(odd(), (std::vector<BoxKey>{5, "6650A1C2F0E9B3D4C5A6B7C8", "6650a1c2", "_lan_config"}));
  // Key order: 5, "6650A1...", "6650a1c2", early, late, "_lan_config".
  EXPECT_EQ(box->lowerBound(BoxKey("6650a1c2")), 2);
  EXPECT_EQ(box->lowerBound(BoxKey("6650a1c3")), 4);
  EXPECT_EQ(box->lowerBound(BoxKey("z")), 6);
  std::vector<std::string> seen;
  const Box::Views range = box->views(box->lowerBound(BoxKey("6650a1c2")), 5);
  for (auto it = range.begin(); it != range.end(); ++it) {
    seen.push_back(it.key().asString() + "=" + valueTextOf((*it).decode()));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"6650a1c2=short", early + "=1", late + "=2"}));
  EXPECT_EQ(box->viewAt(0).text(), "five");
  EXPECT_EQ(box->view("_lan_config")->text(), "cfg");
  EXPECT_FALSE(box->view("absent"));
  EXPECT_EQ(box->views(4, 99).begin().key(), BoxKey(late));

  box->deleteKey("6650a1c2");
  box->deleteKey(early);
  EXPECT_EQ(odd(), (std::vector<BoxKey>{5, "6650A1C2F0E9B3D4C5A6B7C8", "_lan_config"}));
  engine.close();
  box = engine.openBox("items");
  EXPECT_EQ(odd(), (std::vector<BoxKey>{5, "6650A1C2F0E9B3D4C5A6B7C8", "_lan_config"}));
}

}  // namespace
}  // namespace vorn
