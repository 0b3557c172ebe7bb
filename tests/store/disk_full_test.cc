// A full disk (or a file-size limit) while committed group writes wait in
// the journal to be put into their box files: the boxes open for reading
// with those writes in them, every write is refused with "the disk is
// full", and once there is room (a later write, or the next open) the
// journal is replayed and every acknowledged write is in the box files.
#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "power_cut_model.h"
#include "store/group_write.h"
#include "store/vorn.h"
#include "store/vorn_error.h"
#include "store_test_support.h"

namespace vorn::disk_full {
namespace {

using testing::FaultyFileSystem;
using testing::LoggedEngine;
using testing::TempDir;
using Contents = std::map<std::string, std::map<std::string, Value>>;

Contents contentsOf(Vorn& engine) {
  Contents out;
  for (const char* name : {"sales", "items"}) {
    const auto box = engine.openBox(name);
    for (size_t i = 0; i < box->length(); ++i) {
      out[name][box->keyAt(static_cast<int64_t>(i)).asString()] = box->getAt(static_cast<int64_t>(i));
    }
  }
  return out;
}

// A data folder as a power cut leaves it right after the last commits: the
// journal holds the groups (and a batch of one box) whose box file appends
// were not durable yet. Gives the folder's files and, in expected, what the
// boxes must hold.
std::map<std::string, std::vector<uint8_t>> folderWithWaitingWrites(Contents& expected) {
  TempDir run;
  testing::RecordingFileSystem recording(run.path());
  Vorn::Options options;
  options.fileSystem = &recording;
  options.log = [](const std::string&) {};
  Vorn engine(options);
  engine.init(run.path());
  auto sales = engine.openBox("sales");
  auto items = engine.openBox("items");
  items->put("apple", Map{{"stock", 10}});
  for (int n = 1; n <= 4; ++n) {
    writeGroup({{sales, "s" + std::to_string(n), Map{{"total", n * 2.5}}},
                {items, "apple", Map{{"stock", 10 - n}}}});
  }
  sales->putAll({{"r1", Map{{"refund", 1}}}, {"s1", Map{{"total", 2.5}, {"status", "partialRefunded"}}}});
  expected = contentsOf(engine);
  const std::vector<testing::DiskStep> steps = recording.steps();
  return testing::diskAfterCut({}, steps, steps.size(), testing::CutKind::kNoneSurvive, 0);
}

void expectDiskFull(const std::function<void()>& write) {
  try {
    write();
    ADD_FAILURE() << "the write was not refused";
  } catch (const DiskFullError& e) {
    EXPECT_STREQ(e.what(), "the disk is full");
  }
}

TEST(DiskFullTest, WaitingWritesAreReadWhileTheDiskIsFullAndStoredOnceThereIsRoom) {
  Contents expected;
  const auto disk = folderWithWaitingWrites(expected);
  ASSERT_EQ(expected["sales"].size(), 5u);
  for (const int error : {ENOSPC, EFBIG}) {
    for (const bool roomWhileOpen : {true, false}) {
      SCOPED_TRACE(::testing::Message() << (error == ENOSPC ? "full disk" : "file-size limit")
                                        << (roomWhileOpen ? ", room while open" : ", room at the next open"));
      TempDir dir;
      testing::writeDisk(dir.path(), disk);
      FaultyFileSystem full;
      bool noRoom = true;
      full.fault = [&](std::string_view op, const std::string& path) {
        if (noRoom && op == "write" && path.ends_with(".vorn")) throw FaultyFileSystem::error(error, op);
      };
      {
        LoggedEngine engine(dir.path(), &full);
        EXPECT_EQ(contentsOf(*engine.vorn), expected);
        EXPECT_TRUE(engine.logged("Group journal: no room to complete the committed writes"));
        auto sales = engine.vorn->openBox("sales");
        auto items = engine.vorn->openBox("items");
        expectDiskFull([&] { sales->put("s9", Map{{"total", 1.0}}); });
        expectDiskFull([&] { items->putAll({{"pear", Map{{"stock", 1}}}, {"fig", Map{{"stock", 2}}}}); });
        expectDiskFull([&] { writeGroup({{sales, "s9", Value(1)}, {items, "apple", Value(2)}}); });
        EXPECT_EQ(contentsOf(*engine.vorn), expected);
        if (roomWhileOpen) {
          noRoom = false;
          sales->put("s9", Map{{"total", 1.0}});
          expected["sales"]["s9"] = Map{{"total", 1.0}};
          EXPECT_EQ(contentsOf(*engine.vorn), expected);
        }
        engine.vorn->close();
      }
      noRoom = false;
      LoggedEngine reopened(dir.path());
      EXPECT_EQ(contentsOf(*reopened.vorn), expected);
      EXPECT_TRUE(reopened.damage.empty());
      if (roomWhileOpen) {
        expected["sales"].erase("s9");
      }
    }
  }
}

}  // namespace
}  // namespace vorn::disk_full
