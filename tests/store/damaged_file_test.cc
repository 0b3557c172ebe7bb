// A box file changed under an open box, or damaged, or on a full disk, must
// never bring the process down or cost more than the damaged bytes: a read
// of bytes another program cut off fails as a box error, a damaged frame
// found by a read costs that frame only, a compaction never carries a
// damaged frame over, a torn tail is cut even with no room to keep a copy,
// a mapping that cannot grow never fails a stored write, and a write past
// the file-size limit fails instead of killing the process.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "store/vorn.h"
#include "store/vorn_error.h"
#include "store_test_support.h"

namespace vorn {
namespace {

using testing::FaultyFileSystem;
using testing::filesStartingWith;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

namespace fs = std::filesystem;

constexpr size_t kPage = 4096;

std::string keyOf(int i) {
  std::string key = "k000";
  for (int at = 3; at > 0; --at, i /= 10)
    key[static_cast<size_t>(at)] = static_cast<char>('0' + i % 10);
  return key;
}
std::string valueOf(int i) { return std::string(1000, static_cast<char>('a' + i % 26)); }

// An engine over a folder that records its diagnostic lines; unsynced
// unless asked.
struct DamagedEngine : testing::LoggedEngine {
  explicit DamagedEngine(const std::string& folder, FileSystem* fileSystem = nullptr,
                         bool sync = false)
      : LoggedEngine(folder, fileSystem, sync) {}
};

// A box "items" of n keys of 1,000-byte values, one frame each, in file order.
void fill(Box& box, int n) {
  for (int i = 0; i < n; ++i) box.put(keyOf(i), valueOf(i));
}

// The box "items" filled with n keys, closed and opened again, so that its
// values are read from the box file.
std::shared_ptr<Box> filledAndReopened(DamagedEngine& engine, int n) {
  fill(*engine.vorn->openBox("items"), n);
  engine.vorn->close();
  return engine.vorn->openBox("items");
}

// The keys whose frames lie wholly within the first length bytes.
int keysWithin(const Box& box, int n, int64_t length) {
  int k = 0;
  while (k < n && box.frameOf(keyOf(k))->offset + *box.frameOf(keyOf(k))->length <= length) ++k;
  return k;
}

// Another program cuts the box file short while the box is open: a read of
// the bytes it cut off fails as a box error (the mapped pages are gone: the
// process would get SIGBUS), whether the value was read before or not and
// whether it is read by key or in a walk; the box's next use loads it from
// the file as it is, with the torn frame kept aside; a write needs no read
// first to notice the cut.
TEST(DamagedFileTest, AFileCutShortWhileOpenFailsItsReadsNotTheProcess) {
  constexpr int n = 200;
  constexpr int64_t cut = 16 * kPage;
  for (const char* path : {"read unread", "read again", "walk", "write"}) {
    SCOPED_TRACE(path);
    TempDir dir;
    DamagedEngine engine(dir.path());
    auto box = filledAndReopened(engine, n);
    const int kept = keysWithin(*box, n, cut);
    ASSERT_GT(kept, 10);
    for (int i = 0; i < n; i += 2) ASSERT_EQ(box->get(keyOf(i))->asString(), valueOf(i));

    ASSERT_EQ(::truncate(dir.file("items.vorn").c_str(), cut), 0);
    const std::string path_ = path;
    if (path_ == "read unread") {
      testing::expectUnreadable([&] { box->get(keyOf(n - 1)); });
    } else if (path_ == "read again") {
      testing::expectUnreadable([&] { box->get(keyOf(n - 2)); });
    } else if (path_ == "walk") {
      testing::expectUnreadable([&] {
        const Box::Views all = box->views();
        for (auto it = all.begin(); it != all.end(); ++it) (*it).decode();
      });
    } else {
      box->put("after", "the cut");
    }
    // The next use finds the box as the file holds it.
    EXPECT_EQ(box->length(), static_cast<size_t>(kept) + (path_ == "write" ? 1 : 0));
    for (int i = 0; i < kept; ++i) ASSERT_EQ(box->get(keyOf(i))->asString(), valueOf(i)) << i;
    EXPECT_FALSE(box->get(keyOf(kept)).has_value());
    EXPECT_TRUE(engine.logged("The box file "));
    EXPECT_EQ(filesStartingWith(dir.path(), "items.vorn.damaged-").size(), 1u);
    box->put("last", "write");
    engine.vorn->close();

    DamagedEngine again(dir.path());
    auto reopened = again.vorn->openBox("items");
    EXPECT_EQ(reopened->length(), static_cast<size_t>(kept) + (path_ == "write" ? 2 : 1));
    EXPECT_EQ(reopened->get("last"), Value("write"));
    EXPECT_FALSE(again.logged("Recovering corrupted box."));
  }
}

// A byte damaged inside a value after the box opened is found at the
// value's first read: that key reads as absent, its frame is kept beside
// the box, every other write stays (on the next open too), and the write
// after compacts the frame out of the file.
TEST(DamagedFileTest, AValueDamagedAfterTheOpenCostsItsFrameOnly) {
  constexpr int n = 250;
  TempDir dir;
  DamagedEngine engine(dir.path());
  auto box = filledAndReopened(engine, n);
  const StoredFrame* victim = box->frameOf(keyOf(100));
  const int64_t offset = victim->offset;
  const size_t length = *victim->length;
  {
    std::unique_ptr<File> file = FileSystem::local().open(dir.file("items.vorn"));
    const uint8_t bad = 'Z';
    file->writeAt(&bad, 1, offset + 500);
  }
  EXPECT_FALSE(box->get(keyOf(100)).has_value());
  EXPECT_THROW(box->getAt(100), VornError);
  EXPECT_TRUE(engine.logged("Recovering corrupted box."));
  const auto kept = filesStartingWith(dir.path(), "items.vorn.damaged-");
  ASSERT_EQ(kept.size(), 1u);
  const Bytes file = readFile(dir.file("items.vorn"));
  EXPECT_EQ(readFile(kept[0]),
            Bytes(file.begin() + offset, file.begin() + offset + static_cast<int64_t>(length)));
  size_t walked = 0;
  for (const Value& v : box->values()) walked += v.asString().size() == 1000 ? 1 : 0;
  EXPECT_EQ(walked, static_cast<size_t>(n - 1));
  engine.vorn->close();

  {
    DamagedEngine again(dir.path());
    auto reopened = again.vorn->openBox("items");
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(reopened->get(keyOf(i)).has_value(), i != 100) << i;
    }
    reopened->put("next", 1);  // drops the frame and compacts it out
    EXPECT_EQ(reopened->length(), static_cast<size_t>(n));
    EXPECT_LT(fs::file_size(dir.file("items.vorn")), file.size());
  }
  DamagedEngine third(dir.path());
  auto clean = third.vorn->openBox("items");
  EXPECT_EQ(clean->length(), static_cast<size_t>(n));
  for (int i = 0; i < n; i += 7) EXPECT_EQ(clean->get(keyOf(i)).has_value(), i != 100) << i;
  EXPECT_FALSE(third.logged("Recovering corrupted box."));
}

// A compaction checks every frame it copies: a damaged frame nobody read is
// left out (kept beside the box) and its key dropped, never copied with its
// old checksum into the new file.
TEST(DamagedFileTest, CompactionNeverCopiesADamagedFrame) {
  TempDir dir;
  DamagedEngine engine(dir.path());
  auto box = engine.vorn->openBox("items");
  fill(*box, 20);
  for (int i = 0; i < 5; ++i) box->put(keyOf(i), valueOf(i + 1));  // dead frames to compact
  engine.vorn->close();
  box = engine.vorn->openBox("items");
  const int64_t offset = box->frameOf(keyOf(12))->offset;
  {
    std::unique_ptr<File> file = FileSystem::local().open(dir.file("items.vorn"));
    const uint8_t bad = 'Z';
    file->writeAt(&bad, 1, offset + 300);
  }
  box->compact();
  EXPECT_FALSE(box->frameOf(keyOf(12)));
  EXPECT_EQ(box->length(), 19u);
  EXPECT_EQ(filesStartingWith(dir.path(), "items.vorn.damaged-").size(), 1u);
  EXPECT_EQ(box->get(keyOf(13)), Value(valueOf(13)));
  engine.vorn->close();

  DamagedEngine again(dir.path());
  auto reopened = again.vorn->openBox("items");
  EXPECT_EQ(reopened->length(), 19u);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(reopened->get(keyOf(i)).has_value(), i != 12) << i;
  }
  EXPECT_TRUE(again.log.empty());
}

// A full disk: a box with a torn tail opens without the copy of the tail
// (logged), wherever the copy runs out of room; damage in the middle of the
// file is dealt with all the same.
TEST(DamagedFileTest, NoRoomForTheCopyOfTheDamage) {
  TempDir source;
  Bytes whole;
  int64_t lastStart = 0;
  int64_t middle = 0;
  {
    DamagedEngine engine(source.path());
    auto box = engine.vorn->openBox("items");
    fill(*box, 10);
    lastStart = box->frameOf(keyOf(9))->offset;
    middle = box->frameOf(keyOf(4))->offset;
    engine.vorn->close();
    whole = readFile(source.file("items.vorn"));
  }
  Bytes torn(whole.begin(), whole.end() - 100);  // the last frame cut short
  Bytes both = torn;
  both[static_cast<size_t>(middle) + 2] = 0x7F;  // a length field no frame has
  for (const char* failing : {"create", "write", "sync"}) {
    for (const Bytes* bytes : {&torn, &both}) {
      SCOPED_TRACE(std::string(failing) + (bytes == &both ? ", damage in the middle too" : ""));
      TempDir dir;
      writeFile(dir.file("items.vorn"), *bytes);
      FaultyFileSystem full;
      full.fault = [&](std::string_view op, const std::string& path) {
        if (op == failing && path.find(".damaged-") != std::string::npos) {
          throw FaultyFileSystem::error(ENOSPC, op);
        }
      };
      DamagedEngine engine(dir.path(), &full, true);
      auto box = engine.vorn->openBox("items");
      EXPECT_EQ(box->length(), bytes == &both ? 8u : 9u);
      EXPECT_EQ(fs::file_size(dir.file("items.vorn")), static_cast<uintmax_t>(lastStart));
      EXPECT_TRUE(engine.logged("No room to keep the 9"));
      EXPECT_EQ(engine.logged("No room to keep the 1"), bytes == &both);
      EXPECT_TRUE(filesStartingWith(dir.path(), "items.vorn.damaged-").empty());
      box->put(keyOf(9), valueOf(9));
      EXPECT_EQ(box->get(keyOf(9)), Value(valueOf(9)));
    }
  }
}

// When the box file cannot be mapped further after an append (no address
// space left), the write still succeeds, and so do later ones; the values
// stay readable from their own buffers and move into the mapping once a
// later write can map the file again.
TEST(DamagedFileTest, AMappingThatCannotGrowNeverFailsAStoredWrite) {
  TempDir dir;
  FaultyFileSystem faulty;
  faulty.mapCap = 2 * kPage;
  DamagedEngine engine(dir.path(), &faulty);
  auto box = engine.vorn->openBox("items");
  bool mapFails = true;
  faulty.fault = [&](std::string_view op, const std::string&) {
    if (op == "map" && mapFails) throw FaultyFileSystem::error(ENOMEM, op);
  };
  for (int i = 0; i < 12; ++i) EXPECT_NO_THROW(box->put(keyOf(i), valueOf(i))) << i;
  EXPECT_TRUE(engine.logged("Could not map "));
  for (int i = 0; i < 12; ++i) EXPECT_EQ(box->get(keyOf(i)), Value(valueOf(i))) << i;
  EXPECT_FALSE(box->frameOf(keyOf(11))->value.mapped());

  mapFails = false;
  faulty.mapCap = 0;
  box->put(keyOf(12), valueOf(12));
  for (int i = 0; i <= 12; ++i) {
    EXPECT_TRUE(box->frameOf(keyOf(i))->value.mapped()) << i;
    EXPECT_EQ(box->get(keyOf(i)), Value(valueOf(i))) << i;
  }
}

// Under a file-size limit a write that would pass it fails with EFBIG (the
// engine ignores SIGXFSZ, which would kill the process) and the box goes
// on; in a child process, whose limit does not reach the tests.
TEST(DamagedFileTest, AWritePastTheFileSizeLimitFailsInsteadOfKillingTheProcess) {
  TempDir dir;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_DFL);
    struct rlimit limit {};
    limit.rlim_cur = limit.rlim_max = 64 * 1024;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
    DamagedEngine engine(dir.path(), nullptr, true);
    auto box = engine.vorn->openBox("items");
    box->put("small", 1);
    try {
      box->put("large", std::string(100 * 1024, 'x'));
      ::_exit(3);
    } catch (const std::system_error& e) {
      if (e.code().value() != EFBIG) ::_exit(4);
    }
    box->put("after", 2);
    ::_exit(box->length() == 2 && !box->get("large") ? 0 : 5);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

#ifndef NDEBUG
// A view kept across a write that replaced the box file's mapping (here a
// compaction) must not be read: a debug build makes such a read fail at
// once instead of reading memory the box let go of.
TEST(DamagedFileDeathTest, ADebugBuildCatchesAViewReadAfterTheMappingWasReplaced) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TempDir dir;
  EXPECT_DEATH(
      {
        DamagedEngine engine(dir.path());
        auto box = engine.vorn->openBox("items");
        fill(*box, 5);
        box->put(keyOf(0), "again");
        engine.vorn->close();
        box = engine.vorn->openBox("items");
        const ValueView stale = *box->view(keyOf(3));
        box->compact();
        std::fprintf(stderr, "%zu\n", stale.text().size());
      },
      "");
}
#endif

}  // namespace
}  // namespace vorn
