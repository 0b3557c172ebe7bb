#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "store/key_list.h"
#include "store/vorn.h"
#include "store/vorn_error.h"
#include "store_test_support.h"

namespace vorn {
namespace {

using testing::filesStartingWith;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

namespace fs = std::filesystem;

struct EngineTest : ::testing::Test {
  EngineTest() {
    Vorn::Options options;
    options.log = [this](const std::string& line) { log.push_back(line); };
    engine = std::make_unique<Vorn>(options);
    engine->init(dir.path());
  }
  std::string text(const Box& box, const BoxKey& key) {
    const std::optional<Value> v = box.get(key);
    return v ? v->asString() : "<absent>";
  }
  // The bytes of a box file holding "a" -> value.
  Bytes boxFileWith(const std::string& value) {
    TempDir scratch;
    Vorn other;
    BoxOptions options;
    options.folder = scratch.path();
    other.openBox("scratch", options)->put("a", value);
    other.close();
    return readFile(scratch.file("scratch.vorn"));
  }

  TempDir dir;
  std::vector<std::string> log;
  std::unique_ptr<Vorn> engine;
};

TEST_F(EngineTest, NamesAreLowerCased) {
  auto box = engine->openBox("ItEms");
  EXPECT_EQ(box->name(), "items");
  EXPECT_TRUE(fs::exists(dir.file("items.vorn")));
  EXPECT_TRUE(fs::exists(dir.file("items.lock")));
  for (const char* name : {"items", "Items", "ITEMS"}) {
    EXPECT_TRUE(engine->isOpen(name)) << name;
    EXPECT_EQ(engine->box(name), box) << name;
  }
  EXPECT_EQ(engine->openBox("ITEMS"), box);
  EXPECT_FALSE(engine->isOpen("item"));
}

TEST_F(EngineTest, SettlesTheBoxFileAtStart) {
  struct Case {
    const char* name;
    bool boxFile, compactedFile;
    std::string expected;  // value of "a"; <absent> for an empty box
    bool restoredLine;
  };
  const Case cases[] = {
      {"both: the unfinished compaction goes", true, true, "from vorn", false},
      {"only the compacted file: it becomes the box", false, true, "from vornc", true},
      {"neither: an empty box", false, false, "<absent>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    if (c.boxFile) writeFile(folder.file("items.vorn"), boxFileWith("from vorn"));
    if (c.compactedFile) writeFile(folder.file("items.vornc"), boxFileWith("from vornc"));
    log.clear();
    BoxOptions options;
    options.folder = folder.path();
    auto box = engine->openBox("items", options);
    EXPECT_EQ(text(*box, "a"), c.expected);
    EXPECT_TRUE(fs::exists(folder.file("items.vorn")));
    EXPECT_FALSE(fs::exists(folder.file("items.vornc")));
    EXPECT_EQ(log, c.restoredLine ? std::vector<std::string>{"Restoring compacted file."}
                                  : std::vector<std::string>{});
    box->close();
  }
}

TEST_F(EngineTest, FolderOptions) {
  Vorn fresh;
  // No home folder and no folder option: nothing is created.
  try {
    fresh.openBox("items");
    FAIL() << "opened without a folder";
  } catch (const VornError& e) {
    EXPECT_STREQ(e.what(), "You need to initialize Vorn or provide a path to store the box.");
  }
  EXPECT_FALSE(fresh.isOpen("items"));

  BoxOptions withFolder;
  withFolder.folder = dir.file("given");
  fresh.openBox("a", withFolder);
  EXPECT_TRUE(fs::exists(dir.file("given/a.vorn")));

  // One trailing separator is dropped; a suffix is appended as it is.
  fresh.init(dir.path() + "/");
  fresh.openBox("b");
  EXPECT_TRUE(fs::exists(dir.file("b.vorn")));
  BoxOptions withSuffix;
  withSuffix.folderSuffix = "-suffix";
  fresh.openBox("c", withSuffix);
  EXPECT_TRUE(fs::exists(dir.path() + "-suffix/c.vorn"));
  fresh.close();
  fs::remove_all(dir.path() + "-suffix");

  // An absolute path inside the Documents folder is taken as it is.
  fresh.initInDocuments(dir.file("db"));
  EXPECT_EQ(fresh.homeFolder(), dir.file("db"));
}

TEST_F(EngineTest, ErrorTexts) {
  Bytes damaged = boxFileWith("x");
  damaged.back() ^= 1;
  writeFile(dir.file("damaged.vorn"), damaged);
  BoxOptions typed;
  typed.valueType = "Item";
  engine->openBox("typed", typed);
  auto closed = engine->openBox("closed");
  closed->close();
  BoxOptions noRecovery;
  noRecovery.recoverCorruption = false;
  BoxOptions fromBytes;
  fromBytes.memoryBytes = damaged;

  struct Case {
    const char* name;
    std::function<void()> call;
    std::string message;
  };
  const std::string closedText = "Box has already been closed.";
  const Case cases[] = {
      {"box not open", [&] { engine->box("nope"); },
       "Box not found. Did you forget to call Vorn.openBox()?"},
      {"other value type", [&] { engine->box("Typed"); },
       "The box \"typed\" is already open and of type Box<Item>."},
      {"open under other value type", [&] { engine->openBox("typed"); },
       "The box \"typed\" is already open and of type Box<Item>."},
      {"damaged file, recovery off", [&] { engine->openBox("damaged", noRecovery); },
       "Wrong checksum in vorn file. Box may be corrupted."},
      {"damaged bytes", [&] { engine->openBox("memory", fromBytes); },
       "Wrong checksum in bytes. Box may be corrupted."},
      {"get", [&] { closed->get("a"); }, closedText},
      {"getAt", [&] { closed->getAt(0); }, closedText},
      {"values", [&] { closed->values(); }, closedText},
      {"length", [&] { closed->length(); }, closedText},
      {"put", [&] { closed->put("a", 1); }, closedText},
      {"putAll", [&] { closed->putAll({}); }, closedText},
      {"deleteKey", [&] { closed->deleteKey("a"); }, closedText},
      {"deleteAll", [&] { closed->deleteAll({"a"}); }, closedText},
      {"compact", [&] { closed->compact(); }, closedText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.call();
      ADD_FAILURE() << "no error";
    } catch (const VornError& e) {
      EXPECT_EQ(e.message(), c.message);
      EXPECT_EQ(e.toString(), "VornError: " + c.message);
    }
  }
  // The failed opens left nothing behind; the damaged file is unchanged.
  EXPECT_FALSE(engine->isOpen("damaged"));
  EXPECT_FALSE(engine->isOpen("memory"));
  EXPECT_FALSE(fs::exists(dir.file("damaged.lock")));
  EXPECT_EQ(readFile(dir.file("damaged.vorn")), damaged);
  EXPECT_TRUE(filesStartingWith(dir.path(), "damaged.vorn.damaged-").empty());
}

TEST_F(EngineTest, CloseAndReopen) {
  auto items = engine->openBox("items");
  items->putAll({{"b", "two"}, {1, "one"}, {"a", "three"}});
  items->deleteKey("b");
  engine->openBox("users")->put("u", "owner");
  engine->close();
  EXPECT_FALSE(engine->isOpen("items"));
  EXPECT_FALSE(items->isOpen());
  EXPECT_FALSE(fs::exists(dir.file("items.lock")));
  EXPECT_FALSE(fs::exists(dir.file("users.lock")));
  items->close();  // a second close does nothing

  auto again = engine->openBox("items");
  EXPECT_NE(again, items);
  ASSERT_EQ(again->length(), 2u);
  EXPECT_EQ(again->getAt(0).asString(), "one");
  EXPECT_EQ(again->getAt(1).asString(), "three");
  EXPECT_FALSE(again->get("b").has_value());
  EXPECT_EQ(text(*engine->openBox("users"), "u"), "owner");
}

TEST_F(EngineTest, MemoryBoxTouchesNoFile) {
  BoxOptions options;
  options.memoryBytes = boxFileWith("kept");
  auto box = engine->openBox("memory", options);
  EXPECT_EQ(text(*box, "a"), "kept");
  box->put("b", "more");
  EXPECT_EQ(text(*box, "b"), "more");
  box->close();
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST_F(EngineTest, CipherKeys) {
  std::vector<int> key(32, 7), otherKey(32, 8);
  BoxOptions ciphered;
  ciphered.cipherKey = key;
  engine->openBox("secret", ciphered)->put("a", "hidden");
  // A bad key fails even for an open box.
  BoxOptions bad;
  bad.cipherKey = std::vector<int>(31, 1);
  EXPECT_THROW(engine->openBox("secret", bad), std::invalid_argument);
  engine->close();
  const Bytes stored = readFile(dir.file("secret.vorn"));
  EXPECT_EQ(std::search(stored.begin(), stored.end(), std::begin("hidden"), std::end("hidden") - 1),
            stored.end());

  EXPECT_EQ(text(*engine->openBox("secret", ciphered), "a"), "hidden");
  engine->close();
  // Another key: refused, and nothing of the file is cut away.
  BoxOptions wrong;
  wrong.cipherKey = otherKey;
  EXPECT_THROW(engine->openBox("secret", wrong), VornError);
  EXPECT_EQ(readFile(dir.file("secret.vorn")), stored);
  EXPECT_FALSE(engine->isOpen("secret"));

  // With the right key a cut-short last frame is recovered as usual.
  engine->openBox("secret", ciphered)->put("b", "second");
  engine->close();
  Bytes torn = readFile(dir.file("secret.vorn"));
  torn.resize(torn.size() - 3);
  writeFile(dir.file("secret.vorn"), torn);
  auto recovered = engine->openBox("secret", ciphered);
  EXPECT_EQ(text(*recovered, "a"), "hidden");
  EXPECT_FALSE(recovered->get("b").has_value());
  EXPECT_EQ(filesStartingWith(dir.path(), "secret.vorn.damaged-").size(), 1u);
}

TEST_F(EngineTest, KeyListsFindOpenBoxesByLowerCasedName) {
  auto items = engine->openBox("items");
  items->putAll({{1, "one"}, {2, "two"}});
  auto lists = engine->openBox("lists");
  lists->put("l", Value(std::make_shared<KeyList>("Items", std::vector<BoxKey>{1, 3, 2})));
  lists->close();
  const std::shared_ptr<KeyList> list = engine->openBox("lists")->get("l")->asKeyList();
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ(list->at(0).value.asString(), "one");
  EXPECT_EQ(list->at(1).value.asString(), "two");
}

// The lock of a box file holds against another engine of this process and
// against another process; a holder that dies leaves nothing that blocks.
TEST_F(EngineTest, LockedBoxFailsToOpenElsewhere) {
  auto box = engine->openBox("items");
  box->put("a", "mine");
  Vorn second;
  second.init(dir.path());
  try {
    second.openBox("items");
    FAIL() << "opened a locked box";
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code().value(), EWOULDBLOCK);
  }
  EXPECT_FALSE(second.isOpen("items"));
  EXPECT_TRUE(fs::exists(dir.file("items.lock")));
  EXPECT_EQ(text(*box, "a"), "mine");
  box->put("b", "still writable");
  engine->close();

  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    Vorn holder;
    holder.init(dir.path());
    holder.openBox("items");
    const char ok = 'R';
    if (::write(ready[1], &ok, 1) != 1) ::_exit(1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char signal = 0;
  ASSERT_EQ(::read(ready[0], &signal, 1), 1);
  ::close(ready[0]);
  EXPECT_THROW(engine->openBox("items"), std::system_error);
  EXPECT_TRUE(fs::exists(dir.file("items.lock")));

  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_TRUE(fs::exists(dir.file("items.lock")));  // left behind, and harmless
  auto reopened = engine->openBox("items");
  EXPECT_EQ(text(*reopened, "b"), "still writable");
}

}  // namespace
}  // namespace vorn
