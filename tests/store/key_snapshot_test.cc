// The key snapshot a box keeps beside its file when it closes: the next
// open takes the keys from it and walks only what was appended since; a
// snapshot that does not fit the box file is not used; a listed key that
// the frame does not hold is never served.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "store/vorn.h"
#include "store_test_support.h"

namespace vorn {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

namespace fs = std::filesystem;

using Contents = std::map<std::string, Value>;

Contents snapshotContentsOf(const Box& box) {
  Contents out;
  const Box::Views all = box.views();
  for (auto it = all.begin(); it != all.end(); ++it) {
    const BoxKey& key = it.key();
    out[key.isString() ? key.asString() : "#" + std::to_string(key.asInt())] = (*it).decode();
  }
  return out;
}

struct SnapshotEngine : testing::LoggedEngine {
  explicit SnapshotEngine(const std::string& folder) : LoggedEngine(folder, nullptr, false) {}
  bool recovered() const { return logged("Recovering corrupted box."); }
};

// A box of 40 text keys of 500-byte values and two integer keys, some
// written twice and some deleted; closed, so that its snapshot is written.
// middle: the offset of a frame far from the file's end.
struct Shop {
  TempDir dir;
  Contents contents;
  int64_t deleted = 0;
  int64_t middle = 0;

  Shop() {
    SnapshotEngine engine(dir.path());
    auto box = engine.vorn->openBox("items");
    for (int i = 0; i < 40; ++i) box->put("key" + std::to_string(100 + i), std::string(500, 'a' + i % 26));
    box->put(7, "seven");
    box->put(4000000000u, 4.5);
    box->put("key105", "again");
    box->deleteKey("key110");
    middle = box->frameOf("key103")->offset;
    deleted = box->deletedCount();
    contents = snapshotContentsOf(*box);
    engine.vorn->close();
  }
  std::string box() const { return dir.file("items.vorn"); }
  std::string keys() const { return dir.file("items.keys"); }

  // Breaks the chain of frames in the middle of the box file: an open that
  // walks the file finds it at once, one that takes the snapshot only when
  // that frame is read.
  void breakMiddleFrame() const {
    Bytes bytes = readFile(box());
    bytes[static_cast<size_t>(middle) + 3] = 0x7F;
    std::unique_ptr<File> file = FileSystem::local().open(box());
    file->writeAt(bytes.data() + middle + 3, 1, middle + 3);
  }
};

TEST(KeySnapshotTest, TheNextOpenTakesTheKeysFromTheSnapshot) {
  const Shop shop;
  ASSERT_TRUE(fs::exists(shop.keys()));
  shop.breakMiddleFrame();
  SnapshotEngine engine(shop.dir.path());
  auto box = engine.vorn->openBox("items");
  EXPECT_FALSE(engine.recovered()) << "the file was walked";
  EXPECT_EQ(box->deletedCount(), shop.deleted);
  Contents expected = shop.contents;
  expected.erase("key103");  // its frame is the broken one
  EXPECT_EQ(snapshotContentsOf(*box), expected);
  EXPECT_TRUE(engine.recovered());
}

// An open whose keys all come from the snapshot reads only its header: the
// open costs the same for any number of keys (the first use reads what it
// reaches, SnapshotKeysTest).
TEST(KeySnapshotTest, TheOpenReadsOnlyTheSnapshotsHeader) {
  const Shop shop;
  testing::FaultyFileSystem files;
  testing::LoggedEngine engine(shop.dir.path(), &files, false);
  auto box = engine.vorn->openBox("items");
  EXPECT_LT(files.bytesRead[shop.keys()], 100u);
  EXPECT_LT(files.bytesRead[shop.box()], 5000u) << "the box file was walked";
  EXPECT_EQ(box->get("key104"), shop.contents.at("key104"));
  EXPECT_EQ(snapshotContentsOf(*box), shop.contents);
  EXPECT_EQ(box->deletedCount(), shop.deleted);
}

// Writes after the snapshot (the process then ends without closing the
// box) are walked on top of it: new keys, keys written again, deletions.
TEST(KeySnapshotTest, WritesSinceTheSnapshotAreWalkedOnTopOfIt) {
  const Shop shop;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SnapshotEngine engine(shop.dir.path());
    auto box = engine.vorn->openBox("items");
    box->put("key200", "new");
    box->put("key101", "changed");
    box->put(7, "seven again");
    box->deleteKey("key102");
    box->deleteKey(4000000000u);
    ::_exit(0);  // no close: the snapshot stays as the last close left it
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  Contents expected = shop.contents;
  expected["key200"] = Value("new");
  expected["key101"] = Value("changed");
  expected["#7"] = Value("seven again");
  expected.erase("key102");
  expected.erase("#4000000000");
  SnapshotEngine engine(shop.dir.path());
  auto box = engine.vorn->openBox("items");
  EXPECT_EQ(snapshotContentsOf(*box), expected);
  EXPECT_EQ(box->deletedCount(), shop.deleted + 4);
  EXPECT_FALSE(engine.recovered());
}

// A snapshot that does not fit the box file as it is now is not used: the
// open walks the file and gives what it holds.
TEST(KeySnapshotTest, ASnapshotThatDoesNotFitIsNotUsed) {
  struct Case {
    const char* name;
    void (*change)(const Shop&);
    // Whether the open finds the misfit (else the box's first use does: the
    // open reads only the snapshot's header).
    bool atOpen = true;
  };
  const Case cases[] = {
      {"the box file was replaced by a copy",
       [](const Shop& s) {
         // Written beside it and renamed over it, as a restore does (the
         // copy is made while the old file still holds its inode, so the
         // two cannot share one).
         writeFile(s.box() + ".copy", readFile(s.box()));
         fs::rename(s.box() + ".copy", s.box());
       }},
      {"the snapshot is damaged",
       [](const Shop& s) {
         Bytes keys = readFile(s.keys());
         keys[keys.size() / 2] ^= 0x01;
         writeFile(s.keys(), keys);
       },
       false},
      {"the last bytes it describes changed",
       [](const Shop& s) {
         std::unique_ptr<File> file = FileSystem::local().open(s.box());
         const int64_t at = file->size() - 10;
         uint8_t byte = 0;
         file->readAt(&byte, 1, at);
         byte ^= 0x01;
         file->writeAt(&byte, 1, at);
       }},
      {"the box file is shorter than it describes",
       [](const Shop& s) { fs::resize_file(s.box(), fs::file_size(s.box()) - 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Shop shop;
    c.change(shop);
    shop.breakMiddleFrame();
    SnapshotEngine engine(shop.dir.path());
    auto box = engine.vorn->openBox("items");
    EXPECT_EQ(engine.recovered(), c.atOpen);
    const Contents got = snapshotContentsOf(*box);
    EXPECT_TRUE(engine.recovered()) << "the file was not walked";
    EXPECT_FALSE(got.count("key103"));
    EXPECT_EQ(got.at("key104"), shop.contents.at("key104"));
    EXPECT_EQ(got.at("#7"), Value("seven"));
  }
}

// A frame that a walk over the snapshot's keys found damaged is not listed
// in the snapshot written at the close: the next open does not meet the
// damage again.
TEST(KeySnapshotTest, AFrameFoundDamagedIsLeftOutOfTheNextSnapshot) {
  const Shop shop;
  shop.breakMiddleFrame();
  {
    SnapshotEngine engine(shop.dir.path());
    auto box = engine.vorn->openBox("items");
    EXPECT_FALSE(snapshotContentsOf(*box).count("key103"));
    EXPECT_TRUE(engine.recovered());
    engine.vorn->close();
  }
  SnapshotEngine again(shop.dir.path());
  auto box = again.vorn->openBox("items");
  EXPECT_EQ(box->length(), shop.contents.size() - 1);
  const Contents got = snapshotContentsOf(*box);
  EXPECT_FALSE(got.count("key103"));
  EXPECT_EQ(got.at("key104"), shop.contents.at("key104"));
  EXPECT_FALSE(again.recovered()) << "the damaged frame was listed again";
}

// A snapshot that lists a key at a frame that holds another key (written
// by hand here: its identity and checksums fit) never serves that frame's
// value under the listed key.
TEST(KeySnapshotTest, AListedKeyTheFrameDoesNotHoldIsNotServed) {
  const Shop shop;
  Bytes keys = readFile(shop.keys());
  // The first text key's entry, after the two integer keys': list it as
  // "key099" instead, which still sorts before the next one.
  const std::string listed = "key100";
  const auto at = std::search(keys.begin(), keys.end(), listed.begin(), listed.end());
  ASSERT_NE(at, keys.end());
  const std::string other = "key099";
  std::copy(other.begin(), other.end(), at);
  testing::resealKeySnapshot(keys);
  writeFile(shop.keys(), keys);
  SnapshotEngine engine(shop.dir.path());
  auto box = engine.vorn->openBox("items");
  EXPECT_FALSE(box->get("key099").has_value());
  EXPECT_FALSE(box->get("key100").has_value());
  EXPECT_EQ(box->get("key101"), shop.contents.at("key101"));
}

}  // namespace
}  // namespace vorn
