// Loading a large box file (about 14 MB, read through its mapping): frames
// of every size up to one of 5 MB, damage deep in the file, which costs its
// frame only, and a torn tail, cut off (and kept beside the box) at its
// exact offset.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "store/vorn.h"
#include "store_test_support.h"

namespace vorn {
namespace {

using testing::filesStartingWith;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

namespace fs = std::filesystem;

struct FrameSpan {
  std::string key;
  int64_t offset;
  int64_t length;
};

class ChunkedLoadTest : public ::testing::Test {
 protected:
  // About 14 MB of frames of 1 KB to 300 KB, and one of 5 MB.
  void SetUp() override {
    Vorn::Options options;
    options.syncWrites = false;
    Vorn engine(options);
    engine.init(source.path());
    auto box = engine.openBox("big");
    std::mt19937 rng(11);
    for (int i = 0; box->length() == 0 || frames.back().offset < (int64_t{14} << 20); ++i) {
      const std::string key = "k" + std::to_string(1000 + i);
      const size_t size = i == 20 ? (size_t{5} << 20) : 1000 + rng() % 300000;
      box->put(key, std::string(size, static_cast<char>('a' + i % 26)));
      const StoredFrame* frame = box->frameOf(key);
      frames.push_back({key, frame->offset, *frame->length});
    }
    engine.close();
    bytes = readFile(source.file("big.vorn"));
  }

  // The index of the frame that holds byte pos.
  size_t frameHolding(int64_t pos) const {
    size_t i = 0;
    while (frames[i].offset + frames[i].length <= pos) ++i;
    return i;
  }

  // Opens damaged in a fresh folder: the box holds exactly the frames
  // before the frame at index firstLost, and the bytes from there on are
  // kept beside it.
  void expectCutAt(const Bytes& damaged, size_t firstLost) {
    TempDir dir;
    writeFile(dir.file("big.vorn"), damaged);
    testing::LoggedEngine engine(dir.path());
    const std::vector<std::string>& log = engine.log;
    auto box = engine.vorn->openBox("big");
    ASSERT_EQ(box->length(), firstLost);
    for (size_t i = 0; i < firstLost; i += 7) {
      EXPECT_EQ(box->frameOf(frames[i].key)->offset, frames[i].offset);
    }
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "Recovering corrupted box.");
    const int64_t cut = firstLost < frames.size() ? frames[firstLost].offset : static_cast<int64_t>(bytes.size());
    EXPECT_EQ(static_cast<int64_t>(fs::file_size(dir.file("big.vorn"))), cut);
    const auto kept = filesStartingWith(dir.path(), "big.vorn.damaged-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(readFile(kept[0]), Bytes(damaged.begin() + cut, damaged.end()));
  }

  TempDir source;
  std::vector<FrameSpan> frames;
  Bytes bytes;
};

TEST_F(ChunkedLoadTest, LoadsFramesAcrossChunks) {
  Vorn engine;
  engine.init(source.path());
  auto box = engine.openBox("big");
  ASSERT_EQ(box->length(), frames.size());
  for (const FrameSpan& f : frames) {
    const StoredFrame* frame = box->frameOf(f.key);
    ASSERT_NE(frame, nullptr) << f.key;
    EXPECT_EQ(frame->offset, f.offset);
    EXPECT_EQ(box->get(f.key)->asString().size() + 15 + f.key.size(), static_cast<size_t>(f.length));
  }
}

// Damage deep in the file costs the damaged frame only, whether a read
// finds it (a flipped value byte) or the open does (a length field that
// claims more than the file holds); its bytes are kept beside the box.
TEST_F(ChunkedLoadTest, DamageInALaterChunkCostsItsFrameOnly) {
  const int64_t chunk = int64_t{4} << 20;
  const size_t straddling = frameHolding(chunk);  // runs over the first chunk's end
  ASSERT_LT(frames[straddling].offset, chunk);
  const size_t large = 20;  // the 5 MB frame
  const size_t later = frameHolding(3 * chunk + 12345);
  struct Case {
    size_t victim;
    bool lengthField;
  };
  for (const Case c :
       {Case{straddling, false}, Case{large, false}, Case{later, false}, Case{later, true}}) {
    const FrameSpan& victim = frames[c.victim];
    SCOPED_TRACE(victim.key + (c.lengthField ? " length" : " value"));
    Bytes damaged = bytes;
    if (c.lengthField) {
      damaged[static_cast<size_t>(victim.offset) + 3] = 0x7F;
    } else {
      damaged[static_cast<size_t>(victim.offset + victim.length / 2)] ^= 0x40;
    }
    TempDir dir;
    writeFile(dir.file("big.vorn"), damaged);
    testing::LoggedEngine engine(dir.path());
    const std::vector<std::string>& log = engine.log;
    auto box = engine.vorn->openBox("big");
    for (const FrameSpan& f : frames) {
      const std::optional<Value> value = box->get(f.key);
      if (&f == &victim) {
        EXPECT_FALSE(value.has_value());
      } else {
        ASSERT_TRUE(value.has_value()) << f.key;
        EXPECT_EQ(value->asString().size() + 15 + f.key.size(), static_cast<size_t>(f.length));
      }
    }
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "Recovering corrupted box.");
    EXPECT_EQ(fs::file_size(dir.file("big.vorn")), damaged.size());
    const auto kept = filesStartingWith(dir.path(), "big.vorn.damaged-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(readFile(kept[0]), Bytes(damaged.begin() + victim.offset,
                                       damaged.begin() + victim.offset + victim.length));
  }
  // The last frame cut short, as a crash during its write leaves it.
  const Bytes cut(bytes.begin(), bytes.end() - 100);
  expectCutAt(cut, frames.size() - 1);
}

}  // namespace
}  // namespace vorn
