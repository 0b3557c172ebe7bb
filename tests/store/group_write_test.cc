// Group writes across boxes of one folder (and batches of several frames of
// one box): stored whole, one sync per group,
// box files readable frame by frame without the journal, nothing changed by
// a group that failed, a committed group completed at the next open, and
// the journal emptied before a compaction and past its size.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "store/byte_writer.h"
#include "store/frame.h"
#include "store/frame_loader.h"
#include "store/group_journal.h"
#include "store/group_write.h"
#include "store/key_index.h"
#include "store/vorn.h"
#include "store/vorn_error.h"
#include "store_test_support.h"

namespace vorn {
namespace {

using testing::FaultyFileSystem;
using testing::readFile;
using testing::TempDir;

namespace fs = std::filesystem;

struct GroupEngine {
  explicit GroupEngine(const std::string& folder, FileSystem* fileSystem = nullptr,
                       size_t journalBytes = Vorn::Options().groupJournalBytes) {
    Vorn::Options options;
    options.fileSystem = fileSystem;
    options.groupJournalBytes = journalBytes;
    options.log = [this](const std::string& line) { log.push_back(line); };
    vorn = std::make_unique<Vorn>(options);
    vorn->init(folder);
  }
  std::shared_ptr<Box> box(const char* name) { return vorn->openBox(name); }
  std::vector<std::string> log;
  std::unique_ptr<Vorn> vorn;
};

// A sale of two lines: the sale, both products' stock, both movements.
std::vector<GroupChange> sale(GroupEngine& e, int n, int64_t stock) {
  const std::string id = "s" + std::to_string(n);
  return {
      {e.box("sales"), id, Value(Map{{"n", n}, {"total", 12.5}})},
      {e.box("items"), "apple", Value(Map{{"stock", stock}})},
      {e.box("items"), "pear", Value(Map{{"stock", stock * 2}})},
      {e.box("inventory"), id + "-1", Value(Map{{"sale", id}, {"quantity", 1}})},
      {e.box("inventory"), id + "-2", Value(Map{{"sale", id}, {"quantity", 2}})},
  };
}

std::map<std::string, Value> contents(Box& box) {
  std::map<std::string, Value> out;
  for (size_t i = 0; i < box.length(); ++i) {
    out[box.keyAt(static_cast<int64_t>(i)).asString()] = box.getAt(static_cast<int64_t>(i));
  }
  return out;
}

std::string journalPath(const TempDir& dir) { return dir.file(GroupJournal::kFileName); }
size_t journalRecords(const TempDir& dir) { return GroupJournal::committedRecords(readFile(journalPath(dir))); }

TEST(GroupWriteTest, StoresEveryBoxWholeInFilesThatReadWithoutTheJournal) {
  TempDir dir;
  {
    GroupEngine e(dir.path());
    writeGroup(sale(e, 1, 9));
    writeGroup(sale(e, 2, 8));
    // Deleting a key the group puts first, and one nobody holds.
    writeGroup({{e.box("items"), "tmp", Value(1)},
                {e.box("sales"), "s1", std::nullopt},
                {e.box("items"), "tmp", std::nullopt},
                {e.box("inventory"), "absent", std::nullopt}});
    EXPECT_FALSE(e.box("items")->get("tmp"));
    EXPECT_FALSE(e.box("sales")->get("s1"));
    EXPECT_EQ(journalRecords(dir), 3u);
    e.vorn->close();  // the box files are durable: the journal is emptied
    EXPECT_EQ(journalRecords(dir), 0u);
  }

  // Every box file is plain frames, as any reader of the format reads them.
  for (const char* name : {"sales", "items", "inventory"}) {
    const Bytes bytes = readFile(dir.file(std::string(name) + ".vorn"));
    KeyIndex index;
    EXPECT_TRUE(FrameLoader::loadFrames(bytes.data(), bytes.size(), index, nullptr, nullptr,
                                        FrameLoader::Checks::kEveryFrame)
                    .clean())
        << name;
  }
  GroupEngine e(dir.path());
  EXPECT_EQ(contents(*e.box("sales")), (std::map<std::string, Value>{{"s2", Map{{"n", 2}, {"total", 12.5}}}}));
  EXPECT_EQ(e.box("items")->get("apple"), Value(Map{{"stock", 8}}));
  EXPECT_EQ(e.box("items")->get("pear"), Value(Map{{"stock", 16}}));
  EXPECT_EQ(e.box("inventory")->length(), 4u);
}

// Box files keep their format: batches of several frames, now committed
// through the journal, leave in the box file exactly the frames that a
// plain append of earlier versions left, and a file of such appends loads.
TEST(GroupWriteTest, BatchesLeaveBoxFilesInTheFormatEarlierVersionsWrote) {
  ByteWriter frames(testing::builtInAdapters());
  frames.encodeFrame(Frame::live("apple", Map{{"stock", 3}}), nullptr);
  frames.encodeFrame(Frame::live("pear", Map{{"stock", 5}}), nullptr);
  frames.encodeFrame(Frame::live("fig", "dried"), nullptr);
  frames.encodeFrame(Frame::deletion("apple"), nullptr);
  frames.encodeFrame(Frame::deletion("fig"), nullptr);
  const Bytes earlier = frames.toBytes();
  const std::map<std::string, Value> left = {{"pear", Map{{"stock", 5}}}};

  TempDir old;
  testing::writeFile(old.file("items.vorn"), earlier);
  {
    GroupEngine e(old.path());
    EXPECT_EQ(contents(*e.box("items")), left);
    EXPECT_TRUE(e.log.empty());
  }
  TempDir now;
  {
    GroupEngine e(now.path());
    e.box("items")->putAll({{"apple", Map{{"stock", 3}}}, {"pear", Map{{"stock", 5}}}, {"fig", "dried"}});
    e.box("items")->deleteAll({"apple", "fig"});
    EXPECT_EQ(journalRecords(now), 2u);
  }
  EXPECT_EQ(readFile(now.file("items.vorn")), earlier);
  GroupEngine e(now.path());
  EXPECT_EQ(contents(*e.box("items")), left);
}

TEST(GroupWriteTest, OneSyncPerGroupAndAnOrdinaryWriteKeepsItsOwn) {
  TempDir dir;
  FaultyFileSystem counting;
  std::map<std::string, int> calls;
  counting.fault = [&calls](std::string_view op, const std::string&) { ++calls[std::string(op)]; };
  GroupEngine e(dir.path(), &counting);
  writeGroup(sale(e, 1, 9));  // creates the journal: its header and name are synced once
  calls.clear();
  for (int n = 2; n <= 6; ++n) writeGroup(sale(e, n, 10 - n));
  EXPECT_EQ(calls["sync"], 5);
  EXPECT_EQ(calls["syncDirectory"], 0);
  calls.clear();
  e.box("items")->put("plum", Value(Map{{"stock", 1}}));
  EXPECT_EQ(calls["sync"], 1);
  EXPECT_EQ(calls["write"], 1);
  // A group of one frame is that box's batch; one of several frames in one
  // box commits through the journal too, at the same one sync (the
  // journal's), so that a cut can never keep a part of it; so does a box's
  // own batch of several frames.
  calls.clear();
  writeGroup({{e.box("items"), "plum", Value(2)}});
  EXPECT_EQ(calls["sync"], 1);
  EXPECT_EQ(calls["write"], 1);
  const size_t records = journalRecords(dir);
  calls.clear();
  writeGroup({{e.box("items"), "plum", Value(2)}, {e.box("items"), "fig", Value(3)}});
  EXPECT_EQ(calls["sync"], 1);
  EXPECT_EQ(calls["write"], 2);
  calls.clear();
  e.box("items")->putAll({{"kiwi", Value(4)}, {"lime", Value(5)}});
  e.box("items")->deleteAll({"kiwi", "lime"});
  EXPECT_EQ(calls["sync"], 2);
  EXPECT_EQ(journalRecords(dir), records + 3);
}

TEST(GroupWriteTest, AGroupThatFailsChangesNoBox) {
  TempDir dir;
  FaultyFileSystem faulty;
  bool failJournal = false;
  faulty.fault = [&](std::string_view op, const std::string& path) {
    if (failJournal && op == "sync" && path.ends_with(GroupJournal::kFileName)) {
      throw FaultyFileSystem::error(EIO, "sync");
    }
  };
  GroupEngine e(dir.path(), &faulty);
  writeGroup(sale(e, 1, 9));
  std::map<std::string, std::optional<Value>> told;  // the last event of each key
  e.box("items")->changes().subscribe(
      [&told](const BoxChangeEvent& ev) { told[ev.key.asString()] = ev.value; });

  failJournal = true;
  EXPECT_THROW(writeGroup(sale(e, 2, 8)), std::system_error);
  EXPECT_FALSE(e.box("sales")->get("s2"));
  EXPECT_FALSE(e.box("inventory")->get("s2-1"));
  EXPECT_EQ(e.box("items")->get("apple"), Value(Map{{"stock", 9}}));
  // The change events undo what they told.
  EXPECT_EQ(told["apple"], Value(Map{{"stock", 9}}));
  EXPECT_EQ(told["pear"], Value(Map{{"stock", 18}}));

  failJournal = false;
  writeGroup(sale(e, 3, 7));
  e.vorn->close();
  GroupEngine reopened(dir.path());
  EXPECT_FALSE(reopened.box("sales")->get("s2"));
  EXPECT_TRUE(reopened.box("sales")->get("s3"));
  EXPECT_EQ(reopened.box("items")->get("apple"), Value(Map{{"stock", 7}}));
  EXPECT_EQ(reopened.box("inventory")->length(), 4u);
}

// A batch that did not reach its box file after the group was committed:
// the write succeeds, the box writes those bytes before its next batch,
// and a process that dies first leaves them to the next open's replay.
TEST(GroupWriteTest, ACommittedGroupIsCompletedFromTheJournal) {
  TempDir dir;
  TempDir killed;
  FaultyFileSystem faulty;
  bool failItems = false;
  faulty.fault = [&](std::string_view op, const std::string& path) {
    if (failItems && op == "write" && path.ends_with("items.vorn")) throw FaultyFileSystem::error(ENOSPC, "write");
  };
  GroupEngine e(dir.path(), &faulty);
  writeGroup(sale(e, 1, 9));
  failItems = true;
  writeGroup(sale(e, 2, 8));  // committed: no error
  EXPECT_EQ(e.box("items")->get("apple"), Value(Map{{"stock", 8}}));
  // What a process killed now leaves behind.
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    if (entry.path().extension() != ".lock") fs::copy(entry.path(), killed.path() + "/" + entry.path().filename().string());
  }
  {
    GroupEngine next(killed.path());
    EXPECT_EQ(next.box("items")->get("apple"), Value(Map{{"stock", 8}}));
    EXPECT_EQ(next.box("items")->get("pear"), Value(Map{{"stock", 16}}));
    EXPECT_TRUE(next.box("sales")->get("s2"));
    EXPECT_EQ(journalRecords(killed), 0u);
  }

  // The living engine writes the kept bytes before its next batch.
  failItems = false;
  e.box("items")->put("plum", Value(1));
  e.vorn->close();
  GroupEngine reopened(dir.path());
  EXPECT_EQ(reopened.box("items")->get("apple"), Value(Map{{"stock", 8}}));
  EXPECT_EQ(reopened.box("items")->get("plum"), Value(1));
  EXPECT_TRUE(reopened.log.empty()) << reopened.log.front();
}

TEST(GroupWriteTest, TheJournalIsEmptiedPastItsSizeAndBeforeACompaction) {
  TempDir dir;
  {
    GroupEngine e(dir.path(), nullptr, /*journalBytes=*/600);
    writeGroup(sale(e, 1, 9));
    ASSERT_GT(fs::file_size(journalPath(dir)), 300u);  // one record of a sale
    EXPECT_EQ(journalRecords(dir), 1u);
    writeGroup(sale(e, 2, 8));  // passes 600 bytes
    EXPECT_EQ(journalRecords(dir), 0u);
    writeGroup(sale(e, 3, 7));
    EXPECT_EQ(journalRecords(dir), 1u);
  }
  GroupEngine e(dir.path());
  writeGroup(sale(e, 4, 6));
  EXPECT_EQ(journalRecords(dir), 1u);
  e.box("items")->compact();
  EXPECT_EQ(journalRecords(dir), 0u);
  e.vorn->close();
  GroupEngine reopened(dir.path());
  EXPECT_EQ(reopened.box("items")->get("apple"), Value(Map{{"stock", 6}}));
  EXPECT_EQ(reopened.box("inventory")->length(), 8u);
}

TEST(GroupWriteTest, RefusedGroupsChangeNothing) {
  TempDir dir;
  TempDir other;
  GroupEngine e(dir.path());
  BoxOptions elsewhere;
  elsewhere.folder = other.path();
  const auto far = e.vorn->openBox("far", elsewhere);
  const auto closed = e.box("closed");
  closed->close();
  e.box("items")->put("apple", Value(1));

  struct Case {
    const char* name;
    std::vector<GroupChange> changes;
  } cases[] = {
      {"boxes of two folders", {{e.box("items"), "apple", Value(2)}, {far, "x", Value(1)}}},
      {"a closed box", {{e.box("items"), "apple", Value(2)}, {closed, "x", Value(1)}}},
      {"a key too long", {{e.box("items"), "apple", Value(2)}, {e.box("sales"), std::string(256, 'k'), Value(1)}}},
  };
  for (Case& c : cases) {
    EXPECT_THROW(writeGroup(std::move(c.changes)), VornError) << c.name;
    EXPECT_EQ(e.box("items")->get("apple"), Value(1)) << c.name;
    EXPECT_EQ(e.box("sales")->length(), 0u) << c.name;
    EXPECT_EQ(far->length(), 0u) << c.name;
  }
}

TEST(GroupWriteTest, BoxesFromBytesTakePartInMemory) {
  TempDir dir;
  GroupEngine e(dir.path());
  BoxOptions bytes;
  bytes.memoryBytes = Bytes{};
  const auto memory = e.vorn->openBox("scratch", bytes);
  writeGroup({{memory, "a", Value(1)}, {e.box("items"), "b", Value(2)}, {e.box("sales"), "c", Value(3)}});
  EXPECT_EQ(memory->get("a"), Value(1));
  e.vorn->close();
  GroupEngine reopened(dir.path());
  EXPECT_EQ(reopened.box("items")->get("b"), Value(2));
  EXPECT_EQ(reopened.box("sales")->get("c"), Value(3));
}

}  // namespace
}  // namespace vorn
