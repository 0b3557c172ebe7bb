// A box whose keys are read in place from its key snapshot: reads by key
// and by position, writes over and beside the snapshot's keys, compaction
// and the next open agree with a plain model; a snapshot written by the
// format before is read and written anew; a damaged part of a large
// snapshot fails only the read that reaches it, and the box then loads
// from its file; the first reads of a large snapshot read only what they
// reach. Pages of the box file a long pass has read can be let go of, and
// are read from the file again.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "store/crc32.h"
#include "store/key_order.h"
#include "store/live_positions.h"
#include "store/snapshot_keys.h"
#include "store/vorn.h"
#include "store/vorn_error.h"
#include "store_test_support.h"

namespace vorn {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

namespace fs = std::filesystem;

struct BaseModelLess {
  bool operator()(const BoxKey& a, const BoxKey& b) const { return compareBoxKeys(a, b) < 0; }
};
using BaseModel = std::map<BoxKey, int64_t, BaseModelLess>;

// A record id: 24 lower-case hexadecimal digits, in order of n.
std::string baseRecordId(uint64_t n) {
  char text[25];
  std::snprintf(text, sizeof text, "%08llx%016llx", static_cast<unsigned long long>(n / 7),
                static_cast<unsigned long long>(n));
  return text;
}

// A key of one of the kinds a box holds: mostly record ids, some other
// texts, some integers.
BoxKey baseKeyOf(uint64_t n) {
  switch (n % 10) {
    case 0:
      return BoxKey(static_cast<int64_t>(n));
    case 1:
      return BoxKey("k" + std::to_string(n));
    default:
      return BoxKey(baseRecordId(n));
  }
}

std::string describeBaseKey(const BoxKey& key) {
  return key.isInt() ? std::to_string(key.asInt()) : key.asString();
}

// Compares every read the box offers against the model: length, positions
// (sampled), lower bounds, ranges of views, reads by key, the keys that are
// no record ids.
void expectBaseMatches(const Box& box, const BaseModel& model, std::mt19937& random) {
  ASSERT_EQ(box.length(), model.size());
  std::vector<std::pair<BoxKey, int64_t>> ordered(model.begin(), model.end());
  for (int i = 0; i < 40 && !ordered.empty(); ++i) {
    const size_t at = random() % ordered.size();
    ASSERT_EQ(box.keyAt(static_cast<int64_t>(at)), ordered[at].first) << "position " << at;
    ASSERT_EQ(box.getAt(static_cast<int64_t>(at)), Value(ordered[at].second));
    ASSERT_EQ(box.lowerBound(ordered[at].first), static_cast<int64_t>(at));
    const BoxKey probe = baseKeyOf(random() % 20000);
    const auto bound = model.lower_bound(probe);
    ASSERT_EQ(box.lowerBound(probe), std::distance(model.begin(), bound)) << describeBaseKey(probe);
    const auto held = model.find(probe);
    ASSERT_EQ(box.get(probe), held == model.end() ? std::nullopt : std::optional<Value>(held->second));
  }
  const int64_t from = ordered.empty() ? 0 : static_cast<int64_t>(random() % ordered.size());
  const Box::Views some = box.views(from, from + 50);
  size_t at = static_cast<size_t>(from);
  for (auto it = some.begin(); it != some.end(); ++it, ++at) {
    ASSERT_EQ(it.key(), ordered[at].first);
    ASSERT_EQ((*it).decode(), Value(ordered[at].second));
  }
  ASSERT_EQ(at, std::min(ordered.size(), static_cast<size_t>(from) + 50));
  std::vector<BoxKey> others;
  for (const auto& [key, value] : model) {
    if (!isRecordIdKey(key)) others.push_back(key);
  }
  ASSERT_TRUE(std::equal(others.begin(), others.end(), box.nonRecordIdKeys().begin(),
                         box.nonRecordIdKeys().end()));
}

TEST(SnapshotKeysTest, WritesOverAndBesideTheSnapshotsKeysMatchAModel) {
  TempDir dir;
  std::mt19937 random(42);
  BaseModel model;
  {
    testing::LoggedEngine engine(dir.path(), nullptr, false);
    auto box = engine.vorn->openBox("records");
    std::vector<std::pair<BoxKey, Value>> entries;
    for (uint64_t n = 0; n < 6000; n += 2) {
      entries.emplace_back(baseKeyOf(n), Value(static_cast<int64_t>(n)));
      model[baseKeyOf(n)] = static_cast<int64_t>(n);
    }
    box->putAll(std::move(entries));
    engine.vorn->close();
  }
  testing::LoggedEngine engine(dir.path(), nullptr, false);
  auto box = engine.vorn->openBox("records");
  expectBaseMatches(*box, model, random);
  std::vector<BoxKey> deleted;
  for (int step = 1; step <= 3000; ++step) {
    const int kind = static_cast<int>(random() % 20);
    const BoxKey key = baseKeyOf(random() % 12000);
    const int64_t value = step;
    if (kind < 12) {
      box->put(key, Value(value));  // new, or over a key held
      model[key] = value;
    } else if (kind < 18) {
      box->deleteKey(key);
      if (model.erase(key)) deleted.push_back(key);
    } else if (!deleted.empty()) {
      // A deleted key written again.
      const BoxKey again = deleted[random() % deleted.size()];
      box->put(again, Value(value));
      model[again] = value;
    }
    if (step % 250 == 0) {
      SCOPED_TRACE("step " + std::to_string(step));
      expectBaseMatches(*box, model, random);
    }
    if (step == 1500) {
      // The frames move; those no read has reached too.
      box->compact();
      expectBaseMatches(*box, model, random);
    }
  }
  engine.vorn->close();
  // The next open stands on the snapshot the close wrote.
  testing::LoggedEngine again(dir.path(), nullptr, false);
  auto reopened = again.vorn->openBox("records");
  expectBaseMatches(*reopened, model, random);
  BaseModel read;
  for (auto it = reopened->views().begin(); it != reopened->views().end(); ++it) {
    read[it.key()] = (*it).decode().asInt();
  }
  EXPECT_EQ(read, model);
  EXPECT_FALSE(again.logged("Recovering corrupted box."));
}

// The files of tests/store/data/old-key-snapshot were written by the store
// before its keys were read in place: a box "records" of 30 record maps and
// four other keys (one of them deleted, one written twice), closed, so that
// its snapshot is in the format of then.
TEST(SnapshotKeysTest, ASnapshotInTheFormerFormatIsReadAndWrittenAnewAtTheClose) {
  TempDir dir;
  const std::string data = SORVANTA_STORE_DATA_DIR "/old-key-snapshot/";
  fs::copy_file(data + "records.vorn", dir.file("records.vorn"));
  // The walk of the box file is what the snapshot must give.
  Map expected;
  int64_t deleted = 0;
  int64_t middle = 0;
  {
    testing::LoggedEngine engine(dir.path(), nullptr, false);
    auto box = engine.vorn->openBox("records");
    ASSERT_EQ(box->length(), 34u);
    EXPECT_EQ(box->get("zeta"), Value("again"));
    EXPECT_EQ(box->get(7), Value("seven"));
    EXPECT_FALSE(box->get("_lan_config").has_value());
    for (auto it = box->views().begin(); it != box->views().end(); ++it) {
      expected.entries().push_back({it.key().isInt() ? Value(it.key().asInt()) : Value(it.key().asString()),
                                    (*it).decode()});
    }
    deleted = box->deletedCount();
    middle = box->frameOf(box->keyAt(10))->offset;
    box->close();
  }
  fs::remove(dir.file("records.keys"));
  // The old snapshot, made to name this copy of the box file.
  Bytes keys = readFile(data + "records.keys");
  ASSERT_EQ(std::string(keys.begin(), keys.begin() + 8), "VORNKEY1");
  struct stat info {};
  ASSERT_EQ(::stat(dir.file("records.vorn").c_str(), &info), 0);
  for (int i = 0; i < 8; ++i) {
    keys[8 + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint64_t>(info.st_dev) >> (8 * i));
    keys[16 + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint64_t>(info.st_ino) >> (8 * i));
  }
  const uint32_t crc = crc32(keys.data(), keys.size() - 4);
  for (int i = 0; i < 4; ++i) keys[keys.size() - 4 + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (8 * i));
  writeFile(dir.file("records.keys"), keys);
  // A broken frame shows whether an open walks the file.
  Bytes box = readFile(dir.file("records.vorn"));
  box[static_cast<size_t>(middle) + 3] = 0x7F;
  writeFile(dir.file("records.vorn"), box);
  expected.entries().erase(expected.entries().begin() + 10);

  const auto magic = [&] {
    const Bytes now = readFile(dir.file("records.keys"));
    return std::string(now.begin(), now.begin() + 8);
  };
  const auto contents = [](const Box& opened) {
    Map read;
    for (auto it = opened.views().begin(); it != opened.views().end(); ++it) {
      read.entries().push_back({it.key().isInt() ? Value(it.key().asInt()) : Value(it.key().asString()),
                                (*it).decode()});
    }
    return read;
  };
  {
    testing::LoggedEngine engine(dir.path(), nullptr, false);
    auto opened = engine.vorn->openBox("records");
    EXPECT_EQ(opened->deletedCount(), deleted);
    EXPECT_FALSE(engine.logged("Recovering corrupted box.")) << "the file was walked";
    EXPECT_EQ(contents(*opened), expected);
    EXPECT_TRUE(engine.logged("Recovering corrupted box.")) << "the broken frame was not read";
    engine.vorn->close();
  }
  // The close wrote the snapshot anew, without the broken frame, which
  // counts as dead.
  EXPECT_EQ(magic(), "VORNKEY2");
  testing::LoggedEngine engine(dir.path(), nullptr, false);
  auto opened = engine.vorn->openBox("records");
  EXPECT_EQ(opened->deletedCount(), deleted + 1);
  EXPECT_EQ(contents(*opened), expected);
  EXPECT_FALSE(engine.logged("Recovering corrupted box."));
}

// A box of 40,000 keys, closed: a snapshot too large to be checked whole
// when the box is first used.
constexpr int64_t kLargeBoxKeys = 40000;

void writeLargeBox(const std::string& folder) {
  testing::LoggedEngine engine(folder, nullptr, false);
  auto box = engine.vorn->openBox("records");
  std::vector<std::pair<BoxKey, Value>> entries;
  for (int64_t n = 0; n < kLargeBoxKeys; ++n) entries.emplace_back(baseRecordId(static_cast<uint64_t>(n)), Value(n));
  box->putAll(std::move(entries));
  engine.vorn->close();
}

// The first reads by key and by position read the snapshot's fence and the
// blocks of keys they reach, not the whole snapshot.
TEST(SnapshotKeysTest, TheFirstReadsOfALargeSnapshotReadOnlyWhatTheyReach) {
  TempDir dir;
  writeLargeBox(dir.path());
  const std::string keys = dir.file("records.keys");
  ASSERT_GT(fs::file_size(keys), SnapshotKeys::kCheckWholeBytes);
  testing::FaultyFileSystem files;
  testing::LoggedEngine engine(dir.path(), &files, false);
  auto box = engine.vorn->openBox("records");
  EXPECT_EQ(box->get(baseRecordId(20000)), Value(int64_t{20000}));
  EXPECT_EQ(box->getAt(kLargeBoxKeys - 1), Value(kLargeBoxKeys - 1));
  EXPECT_EQ(box->lowerBound(baseRecordId(30000)), 30000);
  EXPECT_LT(files.bytesRead[keys], 64u * 1024) << "of " << fs::file_size(keys);
}

// Damage in one part of a large snapshot is found by the read that reaches
// that part; the reads before it are served, and the box's next use loads
// it from its file, with every key.
TEST(SnapshotKeysTest, ADamagedPartOfALargeSnapshotFailsOnlyTheReadThatReachesIt) {
  TempDir dir;
  constexpr int64_t kKeys = kLargeBoxKeys;
  writeLargeBox(dir.path());
  Bytes keys = readFile(dir.file("records.keys"));
  ASSERT_GT(keys.size(), SnapshotKeys::kCheckWholeBytes);
  // An entry near the end of the entries: its frame's offset.
  const size_t entry = 76 + 16 * static_cast<size_t>(kKeys - 100);
  keys[entry + 1] ^= 0x40;
  writeFile(dir.file("records.keys"), keys);

  testing::LoggedEngine engine(dir.path(), nullptr, false);
  auto box = engine.vorn->openBox("records");
  EXPECT_EQ(box->get(baseRecordId(5)), Value(int64_t{5}));
  EXPECT_EQ(box->getAt(100), Value(int64_t{100}));
  EXPECT_EQ(box->length(), static_cast<size_t>(kKeys));
  EXPECT_THROW((void)box->get(baseRecordId(kKeys - 100)), VornError);
  EXPECT_EQ(box->get(baseRecordId(kKeys - 100)), Value(kKeys - 100));
  EXPECT_TRUE(engine.logged("The keys kept beside"));
  EXPECT_FALSE(engine.logged("Recovering corrupted box."));
  EXPECT_EQ(box->getAt(kKeys - 1), Value(kKeys - 1));
  engine.vorn->close();

  testing::LoggedEngine again(dir.path(), nullptr, false);
  auto reopened = again.vorn->openBox("records");
  int64_t n = 0;
  for (auto it = reopened->views().begin(); it != reopened->views().end(); ++it, ++n) {
    ASSERT_EQ((*it).decode(), Value(n));
  }
  EXPECT_EQ(n, kKeys);
  EXPECT_FALSE(again.logged("The keys kept beside"));
}

// Positions among entries taken out and put back at random agree with a
// plain count, for sizes around the powers of two the tree is made of.
TEST(SnapshotKeysTest, LivePositionsCountTheEntriesLeft) {
  std::mt19937 random(7);
  for (const size_t n : {size_t{1}, size_t{5}, size_t{64}, size_t{1000}}) {
    SCOPED_TRACE(n);
    LivePositions live(n);
    std::vector<bool> out(n, false);
    for (int step = 0; step < 600; ++step) {
      const size_t i = random() % n;
      if (out[i]) {
        live.putBack(i);
      } else {
        live.takeOut(i);
      }
      out[i] = !out[i];
      std::vector<size_t> left;
      for (size_t k = 0; k < n; ++k) {
        if (!out[k]) left.push_back(k);
      }
      ASSERT_EQ(live.live(), left.size());
      const size_t at = random() % (n + 1);
      ASSERT_EQ(live.liveBefore(at), static_cast<size_t>(std::lower_bound(left.begin(), left.end(), at) - left.begin()));
      for (size_t k = 0; k < left.size(); k += 1 + left.size() / 8) ASSERT_EQ(live.kthLive(k), left[k]);
      ASSERT_EQ(live.kthLive(left.size()), LivePositions::kNone);
    }
  }
}

// The resident pages of files mapped by the process, in kB.
long residentFilePages() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("RssFile:", 0) == 0) return std::stol(line.substr(8));
  }
  return -1;
}

TEST(SnapshotKeysTest, ReleasedPagesAreReadFromTheFileAgain) {
  TempDir dir;
  testing::LoggedEngine engine(dir.path(), nullptr, false);
  auto box = engine.vorn->openBox("records");
  std::vector<std::pair<BoxKey, Value>> entries;
  for (int64_t n = 0; n < 2000; ++n) entries.emplace_back(baseRecordId(static_cast<uint64_t>(n)), Value(std::string(8000, static_cast<char>('a' + n % 26))));
  box->putAll(std::move(entries));
  std::vector<ValueView> views;
  for (const ValueView& v : box->views()) views.push_back(v);
  const auto readAll = [&] {
    for (size_t n = 0; n < views.size(); ++n) {
      ASSERT_EQ(views[n].text(), std::string(8000, static_cast<char>('a' + n % 26))) << n;
    }
  };
  box->fetchPages(views.front().data(), views.back().data() + 8000);
  readAll();
  const long before = residentFilePages();
  box->releasePages(views.front().data(), views.back().data() + 8000);
  EXPECT_LT(residentFilePages(), before - 8000) << "16 MB of the box file stayed mapped";
  readAll();
  // Bytes that are not the box's are passed over.
  const std::string other(100000, 'x');
  box->releasePages(other.data(), other.data() + other.size());
  EXPECT_EQ(other, std::string(100000, 'x'));
}

}  // namespace
}  // namespace vorn
