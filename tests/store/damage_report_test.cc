// Damage is never silent: every record the store takes out of a box, or
// finds gone, is reported (DamageReport, after a log line) with the box, the
// count and the file its bytes were kept in: damage found at the open, by a
// read or by a compaction, and a box file cut at a frame boundary, found by
// its key snapshot, by the group journal or while the box is open, also
// inside the file's last page, where the missing bytes would read as zeros.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "power_cut_model.h"
#include "store/group_write.h"
#include "store/vorn.h"
#include "store/vorn_error.h"
#include "store_test_support.h"

namespace vorn::damage_report {
namespace {

using testing::FaultyFileSystem;
using testing::filesStartingWith;
using testing::LoggedEngine;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;
using Kind = DamageReport::Kind;

std::string keyOf(int i) { return "k" + std::to_string(1000 + i); }
std::string valueOf(int i, size_t size = 1000) { return std::string(size, static_cast<char>('a' + i % 26)); }

// A closed box "items" of n keys, one frame each, in file order; gives the
// frames' offsets and the file's length at the end.
std::vector<int64_t> filled(const std::string& folder, int n, size_t size = 1000) {
  LoggedEngine engine(folder);
  auto box = engine.vorn->openBox("items");
  std::vector<int64_t> offsets;
  for (int i = 0; i < n; ++i) {
    box->put(keyOf(i), valueOf(i, size));
    offsets.push_back(box->frameOf(keyOf(i))->offset);
  }
  offsets.push_back(static_cast<int64_t>(std::filesystem::file_size(folder + "/items.vorn")));
  engine.vorn->close();
  return offsets;
}

// Damage found when the box opens: a torn tail, a damaged run in the middle
// of the file (a length field no frame has), or both; each range is kept
// in a file of its own and reported with the frames it held.
TEST(DamageReportTest, DamageFoundAtTheOpenIsReportedWithItsCountAndFile) {
  struct Case {
    const char* name;
    bool tornTail;
    bool middle;
  };
  for (const Case& c : {Case{"torn tail", true, false}, Case{"middle", false, true}, Case{"both", true, true}}) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::vector<int64_t> at = filled(dir.path(), 10);
    std::filesystem::remove(dir.file("items.keys"));  // the whole file is walked
    Bytes bytes = readFile(dir.file("items.vorn"));
    if (c.tornTail) bytes.resize(bytes.size() - 100);
    if (c.middle) bytes[static_cast<size_t>(at[4]) + 2] = 0x7F;
    writeFile(dir.file("items.vorn"), bytes);

    LoggedEngine engine(dir.path());
    auto box = engine.vorn->openBox("items");
    EXPECT_EQ(box->length(), 10u - (c.tornTail ? 1 : 0) - (c.middle ? 1 : 0));
    std::vector<DamageReport> expected;
    const auto kept = filesStartingWith(dir.path(), "items.vorn.damaged-");
    ASSERT_EQ(kept.size(), expected.size() + (c.middle ? 1 : 0) + (c.tornTail ? 1 : 0));
    for (const std::string& file : kept) {
      expected.push_back({Kind::kSetAside, "items", dir.file("items.vorn"), 1, file});
    }
    EXPECT_EQ(engine.damage, expected);
    EXPECT_TRUE(engine.logged("Box \"items\": 1 damaged record(s) set aside in " + kept.back()));
    engine.vorn->close();

    LoggedEngine again(dir.path());
    again.vorn->openBox("items");
    EXPECT_TRUE(again.damage.empty());
  }
}

// A damaged frame found by a read after the open is reported once, with its
// copy, however often it is read; the write that compacts it out of the
// file reports nothing more. A damaged frame nobody read is reported by
// the compaction that leaves it out.
TEST(DamageReportTest, DamageFoundByAReadOrACompactionIsReportedOnce) {
  for (const bool read : {true, false}) {
    SCOPED_TRACE(read ? "found by a read" : "found by a compaction");
    TempDir dir;
    const std::vector<int64_t> at = filled(dir.path(), 20);
    LoggedEngine engine(dir.path());
    auto box = engine.vorn->openBox("items");
    for (int i = 0; i < 5; ++i) box->put(keyOf(i), valueOf(i + 1));  // dead frames to compact
    {
      std::unique_ptr<File> file = FileSystem::local().open(dir.file("items.vorn"));
      const uint8_t bad = 'Z';
      file->writeAt(&bad, 1, at[12] + 300);
    }
    if (read) {
      EXPECT_FALSE(box->get(keyOf(12)).has_value());
      EXPECT_FALSE(box->get(keyOf(12)).has_value());
      box->put("next", 1);
    }
    box->compact();
    const auto kept = filesStartingWith(dir.path(), "items.vorn.damaged-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(engine.damage,
              (std::vector<DamageReport>{{Kind::kSetAside, "items", dir.file("items.vorn"), 1, kept[0]}}));
  }
}

// A box file cut at a frame boundary while the box was closed: its key
// snapshot, written for this very file, lists frames past the new end. The
// open reports them gone, once.
TEST(DamageReportTest, ACutFoundByTheKeySnapshotIsReportedOnce) {
  TempDir dir;
  const std::vector<int64_t> at = filled(dir.path(), 10);
  ASSERT_TRUE(std::filesystem::exists(dir.file("items.keys")));
  ASSERT_EQ(::truncate(dir.file("items.vorn").c_str(), at[7]), 0);
  {
    LoggedEngine engine(dir.path());
    EXPECT_EQ(engine.vorn->openBox("items")->length(), 7u);
    EXPECT_EQ(engine.damage,
              (std::vector<DamageReport>{{Kind::kCutShort, "items", dir.file("items.vorn"), 3, ""}}));
    EXPECT_TRUE(engine.logged("Box \"items\": the box file " + dir.file("items.vorn") +
                              " was cut short; 3 record(s) are gone."));
  }
  LoggedEngine again(dir.path());
  EXPECT_EQ(again.vorn->openBox("items")->length(), 7u);
  EXPECT_TRUE(again.damage.empty());
}

// The group journal holds a committed batch for a box file that was cut
// before the batch begins: the replay cannot put it back and reports its
// records gone.
TEST(DamageReportTest, ACutFoundByTheGroupJournalIsReported) {
  TempDir run;
  std::map<std::string, std::vector<uint8_t>> disk;
  int64_t secondPut = 0;
  {
    FaultyFileSystem faulty;
    LoggedEngine engine(run.path(), &faulty);
    auto a = engine.vorn->openBox("a");
    auto b = engine.vorn->openBox("b");
    for (int i = 0; i < 3; ++i) b->put(keyOf(i), valueOf(i, 50));
    secondPut = b->frameOf(keyOf(1))->offset;
    // The batch of "b" is committed but never reaches its file: the
    // process ends before it is written again.
    faulty.fault = [](std::string_view op, const std::string& path) {
      if (op == "write" && path.ends_with("/b.vorn")) throw FaultyFileSystem::error(EIO, op);
    };
    writeGroup({{a, "x", Value(1)}, {b, "y", Value(2)}, {b, "z", Value(3)}});
    disk = testing::readDisk(run.path());
  }
  TempDir dir;
  testing::writeDisk(dir.path(), disk);
  ASSERT_EQ(::truncate(dir.file("b.vorn").c_str(), secondPut), 0);
  LoggedEngine engine(dir.path());
  EXPECT_EQ(engine.vorn->openBox("a")->get("x"), Value(1));
  EXPECT_EQ(engine.vorn->openBox("b")->length(), 1u);
  EXPECT_EQ(engine.damage,
            (std::vector<DamageReport>{{Kind::kCutShort, "b", dir.file("b.vorn"), 2, ""}}));
}

// Another program cuts the open box file at a frame boundary inside its
// last page: the bytes past the cut would read as zeros, with no fault, so
// a read there (of a value read before or not) checks the file's length
// and fails as a box error; the next use loads the box as the file holds
// it and reports the records gone. A cut further back is found the same
// way by the read that faults.
TEST(DamageReportTest, AReadPastACutFailsAndTheCutIsReported) {
  struct Case {
    const char* name;
    bool readBefore;
    bool inLastPage;
  };
  for (const Case& c : {Case{"last page, read before", true, true}, Case{"last page, unread", false, true},
                        Case{"earlier page", true, false}}) {
    SCOPED_TRACE(c.name);
    constexpr int n = 400;
    TempDir dir;
    const std::vector<int64_t> at = filled(dir.path(), n, 40);
    const int64_t size = at.back();
    const int64_t lastPage = size / 4096 * 4096;
    // The first frame wholly in the last page, or the first of the page
    // sixteen pages back.
    int cutAt = 0;
    const int64_t from = c.inLastPage ? lastPage : lastPage - 16 * 4096;
    while (at[static_cast<size_t>(cutAt)] < from) ++cutAt;
    ASSERT_LT(cutAt, n - 2);

    LoggedEngine engine(dir.path());
    auto box = engine.vorn->openBox("items");
    if (c.readBefore) {
      for (int i = 0; i < n; ++i) ASSERT_EQ(box->get(keyOf(i)), Value(valueOf(i, 40)));
    }
    ASSERT_EQ(::truncate(dir.file("items.vorn").c_str(), at[static_cast<size_t>(cutAt)]), 0);
    testing::expectUnreadable([&] { box->get(keyOf(n - 1)); });
    EXPECT_EQ(box->length(), static_cast<size_t>(cutAt));
    for (int i = 0; i < cutAt; ++i) ASSERT_EQ(box->get(keyOf(i)), Value(valueOf(i, 40))) << i;
    EXPECT_EQ(engine.damage, (std::vector<DamageReport>{
                                 {Kind::kCutShort, "items", dir.file("items.vorn"), n - cutAt, ""}}));
    box->put("after", "the cut");
    engine.vorn->close();

    LoggedEngine again(dir.path());
    EXPECT_EQ(again.vorn->openBox("items")->length(), static_cast<size_t>(cutAt) + 1);
    EXPECT_TRUE(again.damage.empty());
  }
}

}  // namespace
}  // namespace vorn::damage_report
