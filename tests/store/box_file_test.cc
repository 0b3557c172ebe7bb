#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "store/byte_writer.h"
#include "store/crc32.h"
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

using FileContents = std::vector<std::pair<BoxKey, Value>>;

// What the box gives, damaged values passed over.
FileContents fileContentsOf(const Box& box) {
  FileContents out;
  const Box::Views all = box.views();
  for (auto it = all.begin(); it != all.end(); ++it) out.emplace_back(it.key(), (*it).decode());
  return out;
}

bool mentionsRecovery(const std::vector<std::string>& log) {
  for (const std::string& line : log) {
    if (line == "Recovering corrupted box.") return true;
  }
  return false;
}

using FileEngine = testing::LoggedEngine;

// A box file of single-frame writes, with the box's contents after each.
struct Reference {
  Bytes bytes;
  std::vector<size_t> frameEnds;
  std::vector<FileContents> after;                // after[k]: contents after the first k frames
  std::vector<std::function<void(Box&)>> writes;  // writes[k] wrote frame k

  Reference() {
    writes = {
        [](Box& box) { box.put(1, "one"); },
        [](Box& box) {
          box.put("a", Map{{"name", "Tea"}, {"price", 2.5}, {"tags", StringList{"hot", "drink"}}});
        },
        [](Box& box) { box.put("b", std::string(90, 'b')); },
        [](Box& box) { box.deleteKey(1); },
        [](Box& box) {
          box.put("a", IntList{1, 2, 3});
        },
        [](Box& box) { box.put(4294967295u, true); },
    };
    TempDir dir;
    FileEngine engine(dir.path());
    auto box = engine.vorn->openBox("items");
    after.push_back({});
    for (const auto& write : writes) {
      write(*box);
      frameEnds.push_back(static_cast<size_t>(fs::file_size(dir.file("items.vorn"))));
      after.push_back(fileContentsOf(*box));
    }
    engine.vorn->close();
    bytes = readFile(dir.file("items.vorn"));
  }

  // The contents when the frames from first to last (inclusive) are lost.
  FileContents without(size_t first, size_t last) const {
    TempDir dir;
    FileEngine engine(dir.path(), nullptr, false);
    auto box = engine.vorn->openBox("items");
    for (size_t k = 0; k < writes.size(); ++k) {
      if (k < first || k > last) writes[k](*box);
    }
    return fileContentsOf(*box);
  }

  // The number of whole frames in the first length bytes.
  size_t framesWithin(size_t length) const {
    size_t k = 0;
    while (k < frameEnds.size() && frameEnds[k] <= length) ++k;
    return k;
  }
  size_t endOf(size_t frames) const { return frames == 0 ? 0 : frameEnds[frames - 1]; }
};

// Opens the box file `bytes` and checks that the box holds exactly the good
// prefix of `frames` frames, that the file was cut back to it, that the cut
// bytes were kept beside the box, and that a second open needs no recovery.
void expectGoodPrefix(const Reference& ref, const Bytes& bytes, size_t frames) {
  TempDir dir;
  writeFile(dir.file("items.vorn"), bytes);
  const size_t good = ref.endOf(frames);
  {
    FileEngine engine(dir.path());
    auto box = engine.vorn->openBox("items");
    ASSERT_EQ(fileContentsOf(*box), ref.after[frames]);
    EXPECT_EQ(mentionsRecovery(engine.log), bytes.size() != good);
    engine.vorn->close();
  }
  EXPECT_EQ(fs::file_size(dir.file("items.vorn")), good);
  const auto kept = filesStartingWith(dir.path(), "items.vorn.damaged-");
  if (bytes.size() == good) {
    EXPECT_TRUE(kept.empty());
  } else {
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(readFile(kept[0]),
              Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(good), bytes.end()));
  }
  FileEngine again(dir.path());
  auto box = again.vorn->openBox("items");
  EXPECT_EQ(fileContentsOf(*box), ref.after[frames]);
  EXPECT_FALSE(mentionsRecovery(again.log));
}

TEST(BoxFileTest, EmptyFileIsAnEmptyBox) {
  TempDir dir;
  writeFile(dir.file("items.vorn"), {});
  FileEngine engine(dir.path());
  auto box = engine.vorn->openBox("items");
  EXPECT_EQ(box->length(), 0u);
  box->put("a", 1);
  EXPECT_EQ(box->frameOf("a")->offset, 0);
}

TEST(BoxFileTest, TruncationSweepKeepsExactlyTheGoodPrefix) {
  const Reference ref;
  for (size_t length = 0; length <= ref.bytes.size(); ++length) {
    SCOPED_TRACE(::testing::Message() << "cut at " << length);
    const Bytes cut(ref.bytes.begin(), ref.bytes.begin() + static_cast<std::ptrdiff_t>(length));
    expectGoodPrefix(ref, cut, ref.framesWithin(length));
  }
}

// One flipped bit anywhere costs the frame that holds it and no sound frame
// after it: the box opens, reads pass over the damaged frame (its bytes are
// kept beside the box when a read or the open finds it), and the next write
// compacts it out of the file, so that the open after needs no recovery.
// A length field that now ends on a later frame's end takes the frames in
// between with it. Damage in the last frame is a torn tail, cut off.
TEST(BoxFileTest, ABitFlipCostsTheFrameThatHoldsIt) {
  const Reference ref;
  for (size_t pos = 0; pos < ref.bytes.size(); ++pos) {
    const size_t frame = ref.framesWithin(pos);  // the frame holding pos
    const size_t start = ref.endOf(frame);
    const bool lengthField = pos < start + 4;
    // Every bit of a length field, one bit of every other byte.
    for (int bit = 0; bit < 8; ++bit) {
      if (!lengthField && bit != static_cast<int>(pos % 8)) continue;
      SCOPED_TRACE(::testing::Message() << "byte " << pos << " bit " << bit);
      Bytes flipped = ref.bytes;
      flipped[pos] ^= static_cast<uint8_t>(1 << bit);
      size_t last = frame;
      if (lengthField) {
        const size_t end =
            start + (flipped[start] | flipped[start + 1] << 8 | flipped[start + 2] << 16 |
                     static_cast<size_t>(flipped[start + 3]) << 24);
        for (size_t k = frame; k < ref.frameEnds.size(); ++k) {
          if (ref.frameEnds[k] == end) last = k;
        }
      }
      const FileContents expected = ref.without(frame, last);
      const bool tail = last + 1 == ref.frameEnds.size();

      // Unsynced: a few hundred files are written, and syncing them tells
      // nothing here.
      TempDir dir;
      writeFile(dir.file("items.vorn"), flipped);
      {
        FileEngine engine(dir.path(), nullptr, false);
        auto box = engine.vorn->openBox("items");
        ASSERT_EQ(fileContentsOf(*box), expected);
        if (tail) {
          EXPECT_EQ(fs::file_size(dir.file("items.vorn")), start);
          EXPECT_TRUE(mentionsRecovery(engine.log));
        }
        const auto kept = filesStartingWith(dir.path(), "items.vorn.damaged-");
        EXPECT_EQ(kept.empty(), !mentionsRecovery(engine.log));
        if (!lengthField && !kept.empty()) {
          ASSERT_EQ(kept.size(), 1u);
          EXPECT_EQ(readFile(kept[0]),
                    Bytes(flipped.begin() + static_cast<std::ptrdiff_t>(start),
                          flipped.begin() + static_cast<std::ptrdiff_t>(ref.frameEnds[frame])));
        }
        box->put("z", 26);
        engine.vorn->close();
      }
      FileEngine again(dir.path(), nullptr, false);
      FileContents after = expected;
      after.emplace_back("z", 26);
      EXPECT_EQ(fileContentsOf(*again.vorn->openBox("items")), after);
      EXPECT_FALSE(mentionsRecovery(again.log));
    }
  }
}

TEST(BoxFileTest, StrayBytesAtTheEndAreCutOff) {
  const Reference ref;
  for (size_t stray = 1; stray <= 3; ++stray) {
    Bytes bytes = ref.bytes;
    bytes.insert(bytes.end(), stray, 0x00);
    expectGoodPrefix(ref, bytes, ref.frameEnds.size());
  }
}

// Damaged frames right before a torn tail belong to it: deletions with a
// wrong checksum (each found at the open, one after the other) and a last
// frame cut short, or whole with a wrong checksum, are cut off together,
// and the box keeps what came before.
TEST(BoxFileTest, DamageRightBeforeATornTailJoinsIt) {
  const AdapterRegistry& registry = testing::builtInAdapters();
  const auto encoded = [&](const Frame& frame) {
    ByteWriter w(registry);
    w.encodeFrame(frame, nullptr);
    return w.toBytes();
  };
  for (const bool lastCutShort : {true, false}) {
    SCOPED_TRACE(lastCutShort ? "last frame cut short" : "last frame damaged");
    Bytes file = encoded(Frame::live("a", Value("tea")));
    const size_t good = file.size();
    for (int i = 0; i < 2; ++i) {
      Bytes deletion = encoded(Frame::deletion("a"));
      deletion.back() ^= 0x01;
      file.insert(file.end(), deletion.begin(), deletion.end());
    }
    Bytes last = encoded(Frame::live("b", Value(std::string(50, 'b'))));
    if (lastCutShort) {
      last.resize(last.size() - 10);
    } else {
      last.back() ^= 0x01;
    }
    file.insert(file.end(), last.begin(), last.end());
    TempDir dir;
    writeFile(dir.file("items.vorn"), file);
    FileEngine engine(dir.path());
    auto box = engine.vorn->openBox("items");
    EXPECT_EQ(fileContentsOf(*box), (FileContents{{"a", Value("tea")}}));
    EXPECT_EQ(fs::file_size(dir.file("items.vorn")), good);
    const auto kept = filesStartingWith(dir.path(), "items.vorn.damaged-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(readFile(kept[0]), Bytes(file.begin() + static_cast<std::ptrdiff_t>(good), file.end()));
  }
}

// A file system fault during a write: the write fails, memory and file stay
// as before, and a later write continues cleanly.
TEST(BoxFileTest, InjectedWriteFailuresKeepMemoryAndFileConsistent) {
  struct Case {
    const char* name;
    size_t writeCap;
    int failWriteCall;  // the n-th write of the batch fails (0: none)
    bool failSync;
    int failTruncations;  // how many cut-backs fail
    bool expectFailure;
  };
  const Case cases[] = {
      {"short writes only", 7, 0, false, 0, false},
      {"disk full after a short write", 7, 3, false, 0, true},
      {"disk full at once", 0, 1, false, 0, true},
      {"sync fails", 0, 0, true, 0, true},
      {"disk full and the cut-back fails", 7, 2, false, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    FaultyFileSystem faulty;
    FileEngine engine(dir.path(), &faulty);
    auto box = engine.vorn->openBox("items");
    box->putAll({{"a", 1}, {"b", 2}});
    const FileContents before = fileContentsOf(*box);
    // The change events, the undo's included, must tell the final state.
    std::map<std::string, Value> told{{"a", 1}, {"b", 2}};
    box->changes().subscribe([&told](const BoxChangeEvent& e) {
      if (e.value) {
        told[e.key.asString()] = *e.value;
      } else {
        told.erase(e.key.asString());
      }
    });

    int writes = 0, truncations = 0;
    faulty.writeCap = c.writeCap;
    faulty.fault = [&](std::string_view op, const std::string&) {
      if (op == "write" && ++writes == c.failWriteCall)
        throw FaultyFileSystem::error(ENOSPC, "write");
      if (op == "sync" && c.failSync) throw FaultyFileSystem::error(EIO, "sync");
      if (op == "truncate" && truncations++ < c.failTruncations) {
        throw FaultyFileSystem::error(EIO, "truncate");
      }
    };
    FileContents expected = before;
    try {
      box->putAll({{"a", 10}, {"c", 3}, {"d", std::string(5000, 'd')}});
      EXPECT_FALSE(c.expectFailure);
      expected = {{"a", 10}, {"b", 2}, {"c", 3}, {"d", std::string(5000, 'd')}};
    } catch (const std::system_error& e) {
      EXPECT_TRUE(c.expectFailure) << e.what();
    }
    EXPECT_EQ(fileContentsOf(*box), expected);
    FileContents toldContents;
    for (const auto& [key, value] : told) toldContents.emplace_back(key, value);
    EXPECT_EQ(toldContents, expected);

    faulty.fault = nullptr;
    faulty.writeCap = 0;
    box->put("e", 5);
    expected.emplace_back("e", 5);
    engine.vorn->close();

    FileEngine reopened(dir.path());
    EXPECT_EQ(fileContentsOf(*reopened.vorn->openBox("items")), expected);
    EXPECT_FALSE(mentionsRecovery(reopened.log));
    EXPECT_TRUE(filesStartingWith(dir.path(), "items.vorn.damaged-").empty());
  }
}

// The mode bits of a file or folder (permissions only).
unsigned modeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

TEST(BoxFileTest, NewFoldersAndFilesAreOwnerOnlyAndEveryNewFolderIsSyncedInItsParent) {
  TempDir dir;
  FaultyFileSystem faulty;
  std::vector<std::string> ops;
  faulty.fault = [&](std::string_view op, const std::string& path) {
    if (op == "makeDirectory" || op == "syncDirectory") ops.push_back(std::string(op) + " " + path);
  };
  const std::string folder = dir.file("database/vorn");
  FileEngine engine(folder + "/", &faulty);
  auto box = engine.vorn->openBox("items");
  box->put("k", 1);
  // Each new folder's entry is made durable in its parent before anything
  // is put inside it, and the new box file's entry in its folder.
  EXPECT_EQ(ops, (std::vector<std::string>{
                     "makeDirectory " + dir.file("database"), "syncDirectory " + dir.path(),
                     "makeDirectory " + folder, "syncDirectory " + dir.file("database"),
                     "syncDirectory " + folder}));
  EXPECT_EQ(modeOf(dir.file("database")), 0700u);
  EXPECT_EQ(modeOf(folder), 0700u);
  EXPECT_EQ(modeOf(folder + "/items.vorn"), 0600u);
  EXPECT_EQ(modeOf(folder + "/items.lock"), 0600u);

  // An existing folder is neither created nor synced again.
  ops.clear();
  engine.vorn->openBox("users");
  EXPECT_EQ(ops, std::vector<std::string>{"syncDirectory " + folder});
}

TEST(BoxFileTest, TheCutBackOfAFailedAppendIsSynced) {
  TempDir dir;
  FaultyFileSystem faulty;
  FileEngine engine(dir.path(), &faulty);
  auto box = engine.vorn->openBox("items");
  box->put("a", 1);
  const std::string path = dir.file("items.vorn");
  for (const bool syncFails : {false, true}) {
    SCOPED_TRACE(syncFails ? "the sync after the cut fails" : "the sync succeeds");
    std::vector<std::string> ops;
    faulty.writeCap = 3;  // the failed write leaves part of its batch behind
    int writes = 0;
    bool cut = false;
    faulty.fault = [&](std::string_view op, const std::string& p) {
      ops.push_back(std::string(op) + " " + p);
      if (op == "write" && ++writes == 2) throw FaultyFileSystem::error(ENOSPC, "write");
      if (op == "truncate") cut = true;
      if (op == "sync" && cut && syncFails) throw FaultyFileSystem::error(EIO, "sync");
    };
    engine.log.clear();
    try {
      box->put("b", std::string(100, 'b'));
      ADD_FAILURE() << "the write did not fail";
    } catch (const std::system_error& e) {
      EXPECT_EQ(e.code().value(), ENOSPC) << "the write's own error is passed on";
    }
    EXPECT_EQ(ops, (std::vector<std::string>{"write " + path, "write " + path, "truncate " + path,
                                             "sync " + path}));
    EXPECT_EQ(static_cast<int64_t>(fs::file_size(path)), box->frameOf("a")->length.value_or(0));
    const bool loggedSyncFailure =
        engine.log.size() == 1 && engine.log[0].starts_with("Could not sync the cut-back of a failed write");
    EXPECT_EQ(loggedSyncFailure, syncFails) << (engine.log.empty() ? "" : engine.log[0]);
  }
  faulty.fault = nullptr;
  faulty.writeCap = 0;
  box->put("c", 3);
  engine.vorn->close();
  FileEngine reopened(dir.path());
  EXPECT_EQ(fileContentsOf(*reopened.vorn->openBox("items")), (FileContents{{"a", 1}, {"c", 3}}));
}

TEST(BoxFileTest, FailedOpensLeaveTheFilesAsTheyWere) {
  const Reference ref;
  Bytes damaged = ref.bytes;
  damaged[ref.frameEnds[4] + 5] ^= 0x10;  // inside the last frame: a torn tail
  struct Case {
    const char* name;
    const char* file;  // written as the box's only file
    const Bytes* bytes;
    const char* failingOp;
  };
  const Case cases[] = {
      {"compacted file cannot be renamed", "items.vornc", &ref.bytes, "rename"},
      {"damaged bytes cannot be kept", "items.vorn", &damaged, "create"},
      {"kept bytes cannot be made durable", "items.vorn", &damaged, "sync"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    writeFile(dir.file(c.file), *c.bytes);
    FaultyFileSystem faulty;
    faulty.fault = [&](std::string_view op, const std::string&) {
      if (op == c.failingOp) throw FaultyFileSystem::error(EIO, op);
    };
    FileEngine engine(dir.path(), &faulty);
    EXPECT_THROW(engine.vorn->openBox("items"), std::system_error);
    EXPECT_FALSE(engine.vorn->isOpen("items"));
    EXPECT_EQ(readFile(dir.file(c.file)), *c.bytes);
    EXPECT_FALSE(fs::exists(dir.file("items.lock")));
    EXPECT_TRUE(filesStartingWith(dir.path(), "items.vorn.damaged-").empty());

    faulty.fault = nullptr;
    auto box = engine.vorn->openBox("items");
    EXPECT_EQ(box->length(), ref.after[c.bytes == &damaged ? 5 : 6].size());
  }
}

// A frame whose CRC is right but whose value cannot be read (only a faulty
// writer makes one) fails the reads of that value, not the open: the box
// opens with every other value readable. A key that cannot be read still
// fails the open.
TEST(BoxFileTest, AnUnreadableValueFailsItsReadsOnly) {
  const AdapterRegistry registry = AdapterRegistry::withBuiltIns();
  const auto frame = [&](const BoxKey& key, const Bytes& value) {
    ByteWriter w(registry);
    w.encodeFrame(key, value, false, nullptr);
    return w.toBytes();
  };
  Bytes file = frame("a", testing::encoded(Value("fine")));
  const Bytes bad = frame("b", Bytes{13, 1, 2});  // type id 13: no adapter
  file.insert(file.end(), bad.begin(), bad.end());
  const Bytes after = frame("c", testing::encoded(Value(3)));
  file.insert(file.end(), after.begin(), after.end());
  TempDir dir;
  writeFile(dir.file("items.vorn"), file);
  FileEngine engine(dir.path());
  auto box = engine.vorn->openBox("items");
  EXPECT_EQ(box->length(), 3u);
  EXPECT_EQ(box->get("a"), Value("fine"));
  EXPECT_EQ(box->get("c"), Value(3));
  const std::string unknown = "Cannot read, unknown typeId: 13. Did you forget to register an adapter?";
  for (int i = 0; i < 2; ++i) {
    try {
      box->get("b");
      ADD_FAILURE() << "read";
    } catch (const VornError& e) {
      EXPECT_EQ(std::string(e.what()), unknown);
    }
    EXPECT_THROW(box->getAt(1), VornError);
    EXPECT_THROW(box->view("b"), VornError);
  }
  EXPECT_TRUE(engine.log.empty());
  EXPECT_EQ(readFile(dir.file("items.vorn")), file);
  box->close();

  // A key of kind 2 behind a right CRC fails the open, the file untouched.
  Bytes badKey = frame("a", testing::encoded(Value(1)));
  badKey[4] = 2;
  const uint32_t crc = crc32(badKey.data(), badKey.size() - 4);
  for (int i = 0; i < 4; ++i) badKey[badKey.size() - 4 + i] = static_cast<uint8_t>(crc >> (8 * i));
  TempDir other;
  writeFile(other.file("items.vorn"), badKey);
  FileEngine second(other.path());
  EXPECT_THROW(second.vorn->openBox("items"), VornError);
  EXPECT_EQ(readFile(other.file("items.vorn")), badKey);
}

// Appends are read through the box file's mapping, which is made anew
// further out when they pass its end; reads stay right across that, after a
// compaction that moves every frame, and after reopening.
TEST(BoxFileTest, ValuesStayReadableAsTheFileGrowsPastItsMapping) {
  TempDir dir;
  Vorn::Options options;
  options.syncWrites = false;
  Vorn engine(options);
  engine.init(dir.path());
  auto box = engine.openBox("items");
  const std::string big(1 << 20, 'x');
  for (int i = 0; i < 80; ++i) box->put(i, big + std::to_string(i));  // past 64 MB
  ASSERT_GT(fs::file_size(dir.file("items.vorn")), size_t{64} << 20);
  for (int i = 0; i < 80; ++i) ASSERT_EQ(box->get(i)->asString(), big + std::to_string(i)) << i;
  for (int i = 0; i < 70; ++i) box->deleteKey(i);  // starts a compaction
  box->compact();
  EXPECT_LT(fs::file_size(dir.file("items.vorn")), size_t{11} << 20);
  for (int i = 70; i < 80; ++i) ASSERT_EQ(box->get(i)->asString(), big + std::to_string(i)) << i;
  box->put("last", "one");
  engine.close();
  box = engine.openBox("items");
  EXPECT_EQ(box->length(), 11u);
  EXPECT_EQ(box->get(75)->asString(), big + "75");
  EXPECT_EQ(box->get("last"), Value("one"));
}

}  // namespace
}  // namespace vorn
