// Key lists stored in box files and resolved through the engine that read
// them: against the open box of their name, whatever its capitals, and
// failing with the engine's texts while that box is not open.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "store/key_list.h"
#include "store/vorn.h"
#include "store/vorn_error.h"
#include "store_test_support.h"

namespace vorn {
namespace {

using testing::readFile;
using testing::TempDir;

const char* kNotOpen = "To use this list, you have to open the box \"Items\" first.";

struct KeyListEngineTest : ::testing::Test {
  std::unique_ptr<Vorn> makeEngine() {
    Vorn::Options options;
    options.syncWrites = false;
    auto engine = std::make_unique<Vorn>(options);
    engine->init(dir.path());
    return engine;
  }
  template <typename Call>
  static std::string errorOf(Call call) {
    try {
      call();
    } catch (const VornError& e) {
      return e.what();
    }
    return "<no error>";
  }
  static std::vector<std::string> valuesOf(KeyList& list) {
    std::vector<std::string> values;
    for (size_t i = 0; i < list.size(); ++i) values.push_back(list.at(i).value.asString());
    return values;
  }

  TempDir dir;
};

TEST_F(KeyListEngineTest, ResolvesAgainstTheOpenBoxOnly) {
  {
    auto engine = makeEngine();
    auto items = engine->openBox("items");
    items->putAll({{1, "one"}, {2, "two"}, {"x", "ex"}});
    auto lists = engine->openBox("lists");
    lists->put("l", std::make_shared<KeyList>("Items", std::vector<BoxKey>{1, 3, "x", 2}));
    lists->put("empty", std::make_shared<KeyList>("Items", std::vector<BoxKey>{}));
    engine->close();
  }
  auto engine = makeEngine();
  auto lists = engine->openBox("lists");
  // Written while "items" was open: the key it did not hold is gone.
  const std::shared_ptr<KeyList> list = lists->get("l")->asKeyList();
  EXPECT_EQ(list->keys(), (std::vector<BoxKey>{1, "x", 2}));
  EXPECT_EQ(errorOf([&] { list->size(); }), kNotOpen);
  EXPECT_TRUE(lists->get("empty")->asKeyList()->empty());  // needs no box

  auto items = engine->openBox("ITEMS");
  EXPECT_EQ(valuesOf(*list), (std::vector<std::string>{"one", "ex", "two"}));
  // Resolved once: later changes of the box are not seen.
  items->deleteKey("x");
  EXPECT_EQ(list->size(), 3u);
  // A list read afresh sees the box as it is now, and drops the key when
  // written again.
  lists->close();
  lists = engine->openBox("lists");
  const std::shared_ptr<KeyList> fresh = lists->get("l")->asKeyList();
  EXPECT_EQ(valuesOf(*fresh), (std::vector<std::string>{"one", "two"}));
  lists->put("l", fresh);
  lists->close();
  lists = engine->openBox("lists");
  EXPECT_EQ(lists->get("l")->asKeyList()->keys(), (std::vector<BoxKey>{1, 2}));

  // A closed box is not open: the engine no longer finds it.
  items->close();
  lists->close();
  lists = engine->openBox("lists");
  EXPECT_EQ(errorOf([&] { lists->get("l")->asKeyList()->at(0); }), kNotOpen);
}

TEST_F(KeyListEngineTest, WritingAListOfABoxNotOpenFailsTheWrite) {
  auto engine = makeEngine();
  auto lists = engine->openBox("lists");
  lists->put("l", "before");
  const Bytes file = readFile(dir.file("lists.vorn"));
  auto list = std::make_shared<KeyList>("Items", std::vector<BoxKey>{1});
  EXPECT_EQ(errorOf([&] { lists->put("l", list); }), kNotOpen);
  EXPECT_EQ(lists->get("l")->asString(), "before");
  EXPECT_EQ(readFile(dir.file("lists.vorn")), file);

  // Once the box is open the same list is written.
  engine->openBox("items")->put(1, "one");
  lists->put("l", list);
  EXPECT_EQ(valuesOf(*lists->get("l")->asKeyList()), (std::vector<std::string>{"one"}));
}

}  // namespace
}  // namespace vorn
