// Compaction of box files: the rule, the rewritten file (its length, the
// frames' offsets, its contents once reopened), compactions spread over
// several writes, and failures, which never fail the write that triggered
// them and never touch the box file before the new one is complete.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "store/box_cipher.h"
#include "store/byte_reader.h"
#include "store/byte_writer.h"
#include "store/compaction_rule.h"
#include "store/key_index.h"
#include "store/storage_opener.h"
#include "store/vorn.h"
#include "store/vorn_error.h"
#include "store_test_support.h"

namespace vorn {
namespace {

using testing::decoded;
using testing::FaultyFileSystem;
using testing::readFile;
using testing::sameFrame;
using testing::storedDeletion;
using testing::storedFrame;
using testing::TempDir;

namespace fs = std::filesystem;

using Contents = std::map<std::string, Value>;

const std::vector<int> kKey(32, 7);

struct CompactionTest : ::testing::Test {
  // An engine over dir; step is the compaction step of writes. Writes are
  // not synced (compactions are, always): the tests run faster. The
  // default rule decides alone, without the floor of wasted bytes, unless
  // floor is given.
  std::unique_ptr<Vorn> makeEngine(size_t step = 0, size_t floor = 0) {
    Vorn::Options options;
    options.syncWrites = false;
    options.compactionFloorBytes = floor;
    options.log = [this](const std::string& line) { log.push_back(line); };
    options.fileSystem = &faulty;
    if (step != 0) options.compactionStepBytes = step;
    auto engine = std::make_unique<Vorn>(options);
    engine->init(dir.path());
    return engine;
  }
  int64_t fileSize(const std::string& name = "items.vorn") {
    return static_cast<int64_t>(fs::file_size(dir.file(name)));
  }
  static Contents contentsOf(const Box& box) {
    Contents c;
    for (size_t i = 0; i < box.length(); ++i) {
      const BoxKey& key = box.keyAt(static_cast<int64_t>(i));
      c[key.isString() ? key.asString() : "#" + std::to_string(key.asInt())] =
          box.getAt(static_cast<int64_t>(i));
    }
    return c;
  }
  // Every live frame is whole at its offset, and the frames fill the file
  // from its first byte to its last without a gap.
  void expectFramesFillTheFile(const Box& box, const BoxCipher* cipher = nullptr) {
    const Bytes bytes = readFile(dir.file(box.name() + ".vorn"));
    std::map<int64_t, int64_t> spans;
    for (size_t i = 0; i < box.length(); ++i) {
      const BoxKey& key = box.keyAt(static_cast<int64_t>(i));
      const StoredFrame* frame = box.frameOf(key);
      ByteReader reader(bytes.data(), bytes.size(), AdapterRegistry::withBuiltIns());
      reader.seek(static_cast<size_t>(frame->offset));
      const std::optional<Frame> stored = reader.decodeFrame(cipher, frame->offset);
      ASSERT_TRUE(stored) << "no frame at " << frame->offset;
      EXPECT_EQ(stored->key, key);
      EXPECT_EQ(stored->length, frame->length);
      spans[frame->offset] = *frame->length;
    }
    int64_t end = 0;
    for (const auto& [offset, length] : spans) {
      EXPECT_EQ(offset, end);
      end = offset + length;
    }
    EXPECT_EQ(end, static_cast<int64_t>(bytes.size()));
  }
  Contents reopened(const std::string& name = "items", BoxOptions options = {}) {
    Vorn other;
    other.init(dir.path());
    return contentsOf(*other.openBox(name, options));
  }
  bool logged(const std::string& text) const {
    for (const std::string& line : log) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  TempDir dir;
  FaultyFileSystem faulty;
  std::vector<std::string> log;
};

TEST(CompactionRuleTest, DefaultRule) {
  struct Case {
    int64_t live, deleted;
    bool compact;
  };
  const Case cases[] = {{100, 60, false}, {100, 61, true}, {1000, 150, false},
                        {1000, 151, true}, {0, 61, true},  {0, 60, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(shouldCompact(c.live, c.deleted), c.compact) << c.live << ", " << c.deleted;
  }
}

TEST_F(CompactionTest, OneKeyPutTwoHundredTimes) {
  auto engine = makeEngine();
  auto box = engine->openBox("items");
  int64_t frameLength = 0;
  for (int i = 1; i <= 200; ++i) {
    box->put("k", i);
    if (i == 1) frameLength = fileSize();
    if (i == 61) {
      EXPECT_EQ(box->deletedCount(), 60);
      EXPECT_EQ(fileSize(), 61 * frameLength);
    }
    if (i == 62) {
      // The 62nd put made 61 dead frames over one live key: compacted.
      EXPECT_EQ(box->deletedCount(), 0);
      EXPECT_EQ(fileSize(), frameLength);
      EXPECT_EQ(box->frameOf("k")->offset, 0);
    }
  }
  // Compacted again at puts 123 and 184.
  EXPECT_EQ(box->deletedCount(), 16);
  EXPECT_EQ(fileSize(), 17 * frameLength);
  EXPECT_FALSE(fs::exists(dir.file("items.vornc")));
  engine->close();
  EXPECT_EQ(reopened(), (Contents{{"k", 200}}));
}

// With the default rule, a small box whose few keys are written over and
// over (a shop of 30 products at every sale) compacts once its dead frames
// hold the floor of wasted bytes, not every few writes as the rule alone
// would (about every 61st put here); a large box still compacts by the rule.
TEST_F(CompactionTest, ASmallHotBoxCompactsByWastedBytes) {
  constexpr size_t kFloor = size_t{1} << 20;
  auto engine = makeEngine(0, kFloor);
  auto box = engine->openBox("items");
  const std::string pad(300, 'p');
  for (int k = 0; k < 30; ++k) box->put("p" + std::to_string(k), Map{{"stock", 0}, {"pad", pad}});
  int compactions = 0;
  int64_t largest = 0;
  int64_t before = fileSize();
  for (int i = 1; i <= 8000; ++i) {
    box->put("p" + std::to_string(i % 30), Map{{"stock", i}, {"pad", pad}});
    const int64_t now = fileSize();
    if (now < before) ++compactions;
    largest = std::max(largest, now);
    before = now;
  }
  // About 2.7 MB of dead frames in all: two compactions, each once the
  // dead frames held the floor.
  EXPECT_EQ(compactions, 2);
  EXPECT_LT(largest, static_cast<int64_t>(kFloor) + 64 * 1024);
  EXPECT_EQ(box->get("p7"), Value(Map{{"stock", 7987}, {"pad", pad}}));

  // 20,000 keys of 500 bytes and more: the rule's 15 % of dead frames hold
  // more than the floor, so the rule decides.
  auto large = engine->openBox("large");
  const std::string largePad(500, 'q');
  std::vector<std::pair<BoxKey, Value>> all;
  for (int k = 0; k < 20000; ++k) all.emplace_back("p" + std::to_string(k), Map{{"stock", 0}, {"pad", largePad}});
  large->putAll(std::move(all));
  int writes = 0;
  for (int64_t dead = 0; writes < 10000 && !large->compacting() && large->deletedCount() >= dead;) {
    dead = large->deletedCount();
    large->put("p" + std::to_string(writes % 20000), Map{{"stock", 1}, {"pad", largePad}});
    ++writes;
  }
  EXPECT_EQ(writes, 3001);  // 3,001 dead frames over 20,000 live keys
}

// Live frames of both key kinds, deletions, a null value, a large frame and
// a ciphered box: the new file is the live frames end to end, at the offsets
// the box keeps, and appending goes on at its end.
TEST_F(CompactionTest, NewFileHoldsExactlyTheLiveFrames) {
  for (const bool ciphered : {false, true}) {
    SCOPED_TRACE(ciphered ? "ciphered" : "plain");
    auto engine = makeEngine();
    BoxOptions options;
    options.compactionRule = [](int64_t, int64_t) { return false; };
    if (ciphered) options.cipherKey = kKey;
    const std::string name = ciphered ? "secret" : "items";
    auto box = engine->openBox(name, options);
    for (int round = 0; round < 3; ++round) {
      box->putAll({{"a", round}, {7, "seven"}, {"n", nullptr}, {"big", std::string(70000, 'b')}});
      box->putAll({{"gone" + std::to_string(round), round}, {4294967295u, round}});
      box->deleteKey("gone" + std::to_string(round));
    }
    box->deleteKey(7);
    const Contents before = contentsOf(*box);
    const int64_t grown = fileSize(name + ".vorn");
    box->compact();
    EXPECT_EQ(box->deletedCount(), 0);
    EXPECT_LT(fileSize(name + ".vorn"), grown);
    const auto cipher = ciphered ? std::make_shared<AesBoxCipher>(kKey) : nullptr;
    expectFramesFillTheFile(*box, cipher.get());
    EXPECT_EQ(contentsOf(*box), before);

    box->put("after", 1);
    expectFramesFillTheFile(*box, cipher.get());
    Contents expected = before;
    expected["after"] = 1;
    engine->close();
    BoxOptions reopenOptions;
    if (ciphered) reopenOptions.cipherKey = kKey;
    EXPECT_EQ(reopened(name, reopenOptions), expected);
    EXPECT_TRUE(log.empty());
  }
}

TEST_F(CompactionTest, FileShorterThanItsFramesIsLeftAsItWas) {
  auto engine = makeEngine();
  auto box = engine->openBox("items");
  box->putAll({{"a", 1}, {"b", std::string(200, 'b')}});
  box->put("a", 2);
  // Another hand cuts the last frame short behind the box's back.
  fs::resize_file(dir.file("items.vorn"), static_cast<uintmax_t>(fileSize() - 3));
  const Bytes cut = readFile(dir.file("items.vorn"));
  try {
    box->compact();
    FAIL() << "compacted a file shorter than its frames";
  } catch (const VornError& e) {
    EXPECT_STREQ(e.what(), "Could not compact box: Unexpected EOF.");
  }
  EXPECT_EQ(readFile(dir.file("items.vorn")), cut);
  EXPECT_EQ(box->deletedCount(), 1);
  EXPECT_FALSE(box->compacting());
}

TEST_F(CompactionTest, WhenNothingIsRewritten) {
  auto engine = makeEngine();
  int created = 0;
  faulty.fault = [&created](std::string_view op, const std::string& path) {
    if (op == "create" && path.ends_with(".vornc")) ++created;
  };
  BoxOptions always;
  always.compactionRule = [](int64_t, int64_t) { return true; };

  // A box of bytes never compacts, whatever its counts.
  BoxOptions memory = always;
  memory.memoryBytes = Bytes();
  auto inMemory = engine->openBox("memory", memory);
  for (int i = 0; i < 100; ++i) inMemory->put("k", i);
  inMemory->compact();
  EXPECT_EQ(inMemory->deletedCount(), 99);

  // No dead frame: nothing to gain, whatever the rule says.
  auto box = engine->openBox("items", always);
  for (int i = 0; i < 100; ++i) box->put(i, i);
  box->compact();
  EXPECT_EQ(created, 0);
  EXPECT_FALSE(fs::exists(dir.file("memory.vorn")));
}

// The replaced box file stays open, no longer named, and is given back a
// step per later write rather than all at once.
TEST_F(CompactionTest, ReplacedFileIsGivenBackOverTheNextWrites) {
  auto openDeleted = [this] {
    int count = 0;
    for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
      std::error_code error;
      const std::string target = fs::read_symlink(fd.path(), error).string();
      if (!error && target == dir.file("items.vorn") + " (deleted)") ++count;
    }
    return count;
  };
  auto engine = makeEngine();
  auto box = engine->openBox("items");
  for (int i = 0; i < 40; ++i) box->put("k" + std::to_string(i % 20), std::string(1 << 20, 'x'));
  box->compact();
  EXPECT_EQ(openDeleted(), 1);
  for (int i = 0; i < 3; ++i) box->put("small", i);  // about 40 MB in steps of 16 MB
  EXPECT_EQ(openDeleted(), 0);
  EXPECT_EQ(box->length(), 21u);
}

// A frame that a write not yet stored has replaced in memory is still the
// key's stored frame: it is copied, and the write's undo finds it in the new
// file.
TEST_F(CompactionTest, KeepsFramesThatAPendingWriteReplaced) {
  const AdapterRegistry registry = AdapterRegistry::withBuiltIns();
  StorageOpener opener(faulty, [this](const std::string& line) { log.push_back(line); }, true);
  auto storage = opener.open("items", dir.path(), true, nullptr, std::nullopt);
  KeyIndex index;
  storage->load(index);
  for (const auto& [key, value] : std::vector<std::pair<BoxKey, Value>>{
           {"a", 1}, {"dead", 1}, {"dead", 2}, {"b", 3}}) {
    ByteWriter writer(registry);
    std::vector<StoredFrame> frames{storedFrame(key, value)};
    storage->encodeBatch(frames, writer);
    index.beginWrite(frames);
    storage->appendBatch(writer);
    index.commitWrite();
  }
  const int64_t aLength = *index.find("a")->length;
  const int64_t bLength = *index.find("b")->length;
  const int64_t deadLength = *index.find("dead")->length;

  ASSERT_TRUE(index.beginWrite({storedFrame("a", 10), storedDeletion("b")}));
  ASSERT_TRUE(storage->compact(index, std::numeric_limits<size_t>::max()));
  EXPECT_EQ(fileSize(), aLength + deadLength + bLength);
  index.rollbackWrite();
  EXPECT_EQ(decoded(*index.find("a")), Value(1));
  EXPECT_EQ(index.find("a")->offset, 0);
  EXPECT_EQ(index.find("b")->offset, aLength + deadLength);
  storage->close();
  EXPECT_EQ(reopened(), (Contents{{"a", 1}, {"b", 3}, {"dead", 2}}));
}

// With a small step, a compaction is spread over several writes, which
// replace, delete and add keys meanwhile, copied or not yet copied.
TEST_F(CompactionTest, CompactionSpreadOverWrites) {
  auto engine = makeEngine(3000);
  auto box = engine->openBox("items");
  for (int i = 0; i < 100; ++i) box->put(i, std::string(100, 'a'));
  for (int i = 0; i < 60; ++i) box->put(i, std::string(100, 'b'));
  EXPECT_FALSE(box->compacting());
  Contents expected = contentsOf(*box);
  int writes = 0;
  box->put(60, "starts it");  // the 61st dead frame
  expected["#60"] = "starts it";
  ASSERT_TRUE(box->compacting());
  for (; box->compacting(); ++writes) {
    const int key = (writes * 37) % 120;  // keys copied, to come, and new
    if (writes % 4 == 3) {
      box->deleteKey(key);
      expected.erase("#" + std::to_string(key));
    } else {
      box->put(key, "during " + std::to_string(writes));
      expected["#" + std::to_string(key)] = "during " + std::to_string(writes);
    }
  }
  EXPECT_GT(writes, 2);
  EXPECT_FALSE(fs::exists(dir.file("items.vornc")));
  EXPECT_EQ(contentsOf(*box), expected);
  for (size_t i = 0; i < box->length(); ++i) {
    const StoredFrame* frame = box->frameOf(box->keyAt(static_cast<int64_t>(i)));
    const Bytes bytes = readFile(dir.file("items.vorn"));
    ByteReader reader(bytes.data(), bytes.size(), AdapterRegistry::withBuiltIns());
    reader.seek(static_cast<size_t>(frame->offset));
    const std::optional<Frame> read = reader.decodeFrame(nullptr, frame->offset);
    ASSERT_TRUE(read && sameFrame(*read, *frame));
  }
  const int64_t deleted = box->deletedCount();
  engine->close();
  // Frames that died during the copy are in the new file and counted.
  Vorn other;
  other.init(dir.path());
  auto again = other.openBox("items");
  EXPECT_EQ(contentsOf(*again), expected);
  EXPECT_EQ(again->deletedCount(), deleted);
  EXPECT_TRUE(log.empty());
}

TEST_F(CompactionTest, CloseAbandonsACompactionUnderWay) {
  auto engine = makeEngine(1000);
  auto box = engine->openBox("items");
  // Ten keys: the 71st put makes the 61st dead frame.
  for (int i = 0; i < 71; ++i) box->put("k" + std::to_string(i % 10), std::string(300, 'x'));
  ASSERT_TRUE(box->compacting());
  ASSERT_TRUE(fs::exists(dir.file("items.vornc")));
  const Contents expected = contentsOf(*box);
  const Bytes file = readFile(dir.file("items.vorn"));
  engine->close();
  EXPECT_FALSE(fs::exists(dir.file("items.vornc")));
  EXPECT_EQ(readFile(dir.file("items.vorn")), file);
  EXPECT_EQ(reopened(), expected);
}

// The new file is durable before it takes the box file's name, and the
// name is durable before the compaction counts as done.
TEST_F(CompactionTest, MadeDurableBeforeAndAfterTheRename) {
  auto engine = makeEngine();
  auto box = engine->openBox("items");
  for (int i = 0; i < 61; ++i) box->put("k", i);
  std::vector<std::string> steps;
  faulty.fault = [&steps](std::string_view op, const std::string& path) {
    if (op == "sync" || op == "rename" || op == "syncDirectory") {
      steps.push_back(std::string(op) + " " + fs::path(path).filename().string());
    }
  };
  box->put("k", 61);
  const std::string folder = fs::path(dir.path()).filename().string();
  EXPECT_EQ(steps, (std::vector<std::string>{"sync items.vornc", "rename items.vornc",
                                             "syncDirectory " + folder}));
  faulty.fault = nullptr;  // steps goes before the engine closes the box
}

// A compaction that fails after its write was stored: the write succeeds,
// the error is logged, the box file holds every frame, and a later write
// compacts.
TEST_F(CompactionTest, FailedCompactionDoesNotFailTheWrite) {
  struct Case {
    const char* op;
    bool onCompactedFile;  // the fault hits the ".vornc" file, else the folder
  };
  const Case cases[] = {{"create", true},  {"write", true},          {"sync", true},
                        {"rename", true},  {"syncDirectory", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    TempDir caseDir;
    Vorn::Options options;
    options.fileSystem = &faulty;
    options.syncWrites = false;
    options.compactionFloorBytes = 0;
    log.clear();
    options.log = [this](const std::string& line) { log.push_back(line); };
    Vorn engine(options);
    engine.init(caseDir.path());
    auto box = engine.openBox("items");
    for (int i = 0; i < 61; ++i) box->put("k", i);
    bool failing = true;
    faulty.fault = [&](std::string_view op, const std::string& path) {
      if (failing && op == c.op && path.ends_with(".vornc") == c.onCompactedFile) {
        throw FaultyFileSystem::error(EIO, c.op);
      }
    };
    EXPECT_NO_THROW(box->put("k", 61));  // the 61st dead frame
    EXPECT_EQ(box->get("k")->asInt(), 61);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("Could not compact box \"items\""), std::string::npos) << log[0];
    EXPECT_FALSE(box->compacting());
    {
      Vorn other;
      other.init(caseDir.path());
      // Locked by the box; read the file's frames through a box of bytes.
      BoxOptions bytes;
      bytes.memoryBytes = readFile(caseDir.file("items.vorn"));
      EXPECT_EQ(other.openBox("copy", bytes)->get("k")->asInt(), 61);
    }
    failing = false;
    box->put("k", 62);
    EXPECT_EQ(box->deletedCount(), 0);
    EXPECT_EQ(box->frameOf("k")->offset, 0);
    EXPECT_FALSE(fs::exists(caseDir.file("items.vornc")));
    engine.close();
    faulty.fault = nullptr;
    Vorn other;
    other.init(caseDir.path());
    EXPECT_EQ(other.openBox("items")->get("k")->asInt(), 62);
    EXPECT_EQ(log.size(), 1u);
  }
}

// While compactions keep failing, they are tried after more and more writes;
// an explicit compaction reports its failure.
TEST_F(CompactionTest, RetriesBackOffWhileFailing) {
  auto engine = makeEngine();
  auto box = engine->openBox("items");
  int attempts = 0;
  faulty.fault = [&attempts](std::string_view op, const std::string& path) {
    if (op == "create" && path.ends_with(".vornc")) {
      ++attempts;
      throw FaultyFileSystem::error(ENOSPC, "create");
    }
  };
  for (int i = 0; i < 61 + 30; ++i) box->put("k", i);
  // Attempts after writes 61, 62, 64, 68, 76 and 92 would be 6; 91 writes.
  EXPECT_EQ(attempts, 5);
  EXPECT_EQ(log.size(), 5u);
  EXPECT_THROW(box->compact(), std::system_error);
  faulty.fault = nullptr;
  box->compact();
  EXPECT_EQ(box->deletedCount(), 0);
}

// Runs fn with writes beyond limit bytes of any file failing in the kernel
// (EFBIG), as a full disk would fail them.
template <typename Fn>
void withFileSizeLimit(rlim_t limit, Fn fn) {
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit lowered = old;
  lowered.rlim_cur = limit;
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &lowered), 0);
  fn();
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
}

TEST_F(CompactionTest, AfterACompactionErrorsNameTheBoxFileInUse) {
  auto engine = makeEngine();
  auto box = engine->openBox("items");
  for (int i = 0; i < 62; ++i) box->put("k", i);
  ASSERT_EQ(box->deletedCount(), 0) << "not compacted";
  ASSERT_FALSE(fs::exists(dir.file("items.vornc")));
  std::string error;
  withFileSizeLimit(static_cast<rlim_t>(fileSize()) + 10, [&] {
    try {
      box->put("big", std::string(1000, 'x'));
    } catch (const std::system_error& e) {
      error = e.what();
    }
  });
  EXPECT_NE(error.find(dir.file("items.vorn")), std::string::npos) << error;
  EXPECT_EQ(error.find("items.vornc"), std::string::npos) << error;
  EXPECT_FALSE(box->get("big").has_value());
}

}  // namespace
}  // namespace vorn
