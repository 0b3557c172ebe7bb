#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>
#include <memory>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include "store/byte_writer.h"
#include "store/key_index.h"
#include "store/secondary_index.h"
#include "store/type_adapters.h"

namespace vorn {
namespace {

const AdapterRegistry& adapters() {
  static const AdapterRegistry registry = AdapterRegistry::withBuiltIns();
  return registry;
}

// A live frame of key holding the integer value, encoded.
StoredFrame put(BoxKey key, int64_t value) {
  ByteWriter writer(adapters());
  writer.write(Value(value));
  auto bytes = std::make_shared<const Bytes>(writer.toBytes());
  return StoredFrame{
      std::move(key),
      EncodedValue{
          bytes->data(), static_cast<uint32_t>(bytes->size()), {}, FrameCheck::kHeld, bytes},
      false, std::nullopt, -1};
}
StoredFrame del(BoxKey key) {
  return StoredFrame{std::move(key), {}, true, std::nullopt, -1};
}

int64_t intOf(const StoredFrame& f) { return f.value.view(adapters()).decode().asInt(); }

// The value under key, or -1 when absent.
int64_t valueOf(const KeyIndex& index, const BoxKey& key) {
  const StoredFrame* f = index.find(key);
  return f ? intOf(*f) : -1;
}

struct Recorder {
  explicit Recorder(KeyIndex& index) {
    index.notifier().subscribe([this](const BoxChangeEvent& e) { events.push_back(e); });
  }
  std::vector<BoxChangeEvent> events;
};

BoxChangeEvent changed(BoxKey key, int64_t value) { return {std::move(key), Value(value)}; }
BoxChangeEvent removed(BoxKey key) { return {std::move(key), std::nullopt}; }

TEST(KeyIndexTest, LoadingCountsEveryReplacedOrRemovedFrame) {
  KeyIndex index;
  Recorder recorder(index);
  index.insert(put("a", 1), false);
  index.insert(put("a", 2), false);
  index.insert(del("a"), false);
  index.insert(del("b"), false);
  EXPECT_EQ(index.find("a"), nullptr);
  EXPECT_EQ(index.deletedCount(), 2);
  EXPECT_TRUE(recorder.events.empty());
}

// A deferred load runs once, at the first call that needs the keys, and
// whatever that call is it sees the loaded keys; a load that fails leaves
// the index empty and is run again by the next such call.
TEST(KeyIndexTest, DeferredLoadRunsAtTheFirstUseOfTheKeys) {
  struct Use {
    const char* name;
    void (*use)(KeyIndex&);
    bool (*sawLoaded)(KeyIndex&);
  };
  const Use uses[] = {
      {"find", [](KeyIndex& i) { (void)i.find("b"); },
       [](KeyIndex& i) { return valueOf(i, "b") == 2; }},
      {"length", [](KeyIndex& i) { (void)i.length(); },
       [](KeyIndex& i) { return i.length() == 2; }},
      {"frames", [](KeyIndex& i) { (void)i.frames(); },
       [](KeyIndex& i) { return i.frames().first()->key() == BoxKey("a"); }},
      {"deleted count", [](KeyIndex& i) { (void)i.deletedCount(); },
       [](KeyIndex& i) { return i.deletedCount() == 5; }},
      {"a write", [](KeyIndex& i) { i.insert(put("c", 3), false); },
       [](KeyIndex& i) { return i.length() == 3 && valueOf(i, "a") == 1; }},
      {"a batch", [](KeyIndex& i) { i.beginWrite({put("a", 9)}); },
       [](KeyIndex& i) { return valueOf(i, "a") == 9 && valueOf(i, "b") == 2; }},
      {"position", [](KeyIndex& i) { (void)i.frameAt(1); },
       [](KeyIndex& i) { return i.lowerBound("b") == 1; }},
  };
  for (const Use& u : uses) {
    SCOPED_TRACE(u.name);
    KeyIndex index;
    int runs = 0;
    index.deferLoad([&] {
      ++runs;
      index.insert(put("a", 1), false);
      index.insert(put("b", 2), false);
      index.addDeleted(5);
    });
    EXPECT_TRUE(index.loadDeferred());
    EXPECT_EQ(runs, 0);
    u.use(index);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(index.loadDeferred());
    EXPECT_TRUE(u.sawLoaded(index));
    EXPECT_EQ(runs, 1);
  }

  KeyIndex index;
  int runs = 0;
  index.deferLoad([&] {
    if (++runs == 1) {
      index.insert(put("a", 1), false);
      index.clear();
      throw std::runtime_error("unreadable");
    }
    index.insert(put("a", 1), false);
  });
  EXPECT_THROW((void)index.find("a"), std::runtime_error);
  EXPECT_TRUE(index.loadDeferred());
  EXPECT_EQ(valueOf(index, "a"), 1);
  EXPECT_EQ(runs, 2);

  // Emptying the index drops a load still waiting.
  KeyIndex dropped;
  dropped.deferLoad([&] { dropped.insert(put("a", 1), false); });
  dropped.clear();
  EXPECT_EQ(dropped.length(), 0u);
}

TEST(KeyIndexTest, BatchOfAbsentDeletionsQueuesNothing) {
  KeyIndex index;
  Recorder recorder(index);
  EXPECT_FALSE(index.beginWrite({del("x"), del(7)}));
  EXPECT_EQ(index.pendingWrites(), 0u);
  EXPECT_FALSE(index.beginWrite({}));
  EXPECT_TRUE(recorder.events.empty());
}

// One batch applied over a loaded state and then cancelled: the state and
// the count go back, and the events restore what the batch changed.
TEST(KeyIndexTest, CancelledBatchRestoresTheStateBeforeIt) {
  struct Case {
    const char* name;
    std::vector<StoredFrame> batch;
    std::vector<BoxChangeEvent> undoEvents;
  };
  const Case cases[] = {
      {"new key", {put("n", 5)}, {removed("n")}},
      {"over a frame", {put("a", 5)}, {changed("a", 1)}},
      {"deletion", {del("a")}, {changed("a", 1)}},
      {"new key twice", {put("n", 5), put("n", 6)}, {removed("n")}},
      // Restores the frame before the batch, not the batch's first frame.
      {"over a frame twice", {put("a", 5), put("a", 6)}, {changed("a", 1)}},
      {"put then delete", {put("a", 5), del("a")}, {changed("a", 1)}},
      {"delete then put", {del("a"), put("a", 5)}, {changed("a", 1)}},
      {"new then deleted", {put("n", 5), del("n")}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyIndex index;
    index.insert(put("a", 1), false);
    index.insert(put("b", 2), false);
    Recorder recorder(index);
    ASSERT_TRUE(index.beginWrite(c.batch));
    const int64_t count = index.deletedCount();
    recorder.events.clear();
    index.rollbackWrite();
    EXPECT_EQ(index.pendingWrites(), 0u);
    EXPECT_EQ(valueOf(index, "a"), 1);
    EXPECT_EQ(valueOf(index, "b"), 2);
    EXPECT_EQ(index.find("n"), nullptr);
    EXPECT_EQ(index.length(), 2u);
    EXPECT_EQ(index.deletedCount(), count);
    EXPECT_EQ(recorder.events, c.undoEvents);
  }
}

TEST(KeyIndexTest, EarlierFailureHandsItsFrameToTheLaterBatch) {
  // A puts k over F0 (or adds k new), B puts k again, A fails: k keeps B's
  // frame; when B fails too, k goes back to F0 (or away).
  for (const bool existed : {true, false}) {
    SCOPED_TRACE(existed ? "over F0" : "new key");
    KeyIndex index;
    if (existed) index.insert(put("k", 0), false);
    ASSERT_TRUE(index.beginWrite({put("k", 1)}));
    ASSERT_TRUE(index.beginWrite({put("k", 2)}));
    index.rollbackWrite();
    EXPECT_EQ(valueOf(index, "k"), 2);
    index.rollbackWrite();
    EXPECT_EQ(valueOf(index, "k"), existed ? 0 : -1);
  }
}

TEST(KeyIndexTest, CommittedBatchStays) {
  KeyIndex index;
  ASSERT_TRUE(index.beginWrite({put("k", 1)}));
  ASSERT_TRUE(index.beginWrite({put("k", 2)}));
  index.commitWrite();
  index.rollbackWrite();
  EXPECT_EQ(valueOf(index, "k"), 1);
}

// The model: committed state plus the queued batches applied in order.
struct Model {
  using State = std::map<BoxKey, int64_t, bool (*)(const BoxKey&, const BoxKey&)>;
  static bool less(const BoxKey& a, const BoxKey& b) { return compareBoxKeys(a, b) < 0; }

  State base{less};
  std::deque<std::vector<StoredFrame>> pending;
  State shown{less};  // base with the pending batches applied
  int64_t deletedCount = 0;

  static int apply(State& state, const std::vector<StoredFrame>& batch) {
    int hits = 0;
    for (const StoredFrame& f : batch) {
      auto it = state.find(f.key);
      if (it != state.end()) ++hits;
      if (f.deleted) {
        if (it != state.end()) state.erase(it);
      } else {
        state[f.key] = intOf(f);
      }
    }
    return hits;
  }
  void recompute() {
    shown = base;
    for (const auto& batch : pending) apply(shown, batch);
  }
};

// A secondary index that mirrors the live values from what it is told,
// checking that a replaced frame is the one it last saw.
struct MirrorIndex : SecondaryIndex {
  Model::State state{Model::less};
  int builds = 0;
  bool failNext = false;

  void build(const FrameList& frames) override {
    ++builds;
    for (const StoredFrame& f : frames) state[f.key] = intOf(f);
  }
  void added(const Node& node) override {
    fail();
    ASSERT_EQ(state.count(node.key()), 0u);
    state[node.key()] = intOf(node.value());
  }
  void replaced(const Node& node, const StoredFrame& before) override {
    fail();
    ASSERT_EQ(before.key, node.key());
    ASSERT_EQ(state.at(node.key()), intOf(before));
    state[node.key()] = intOf(node.value());
  }
  void removing(const Node& node) override {
    fail();
    ASSERT_EQ(state.erase(node.key()), 1u);
  }
  void fail() {
    if (std::exchange(failNext, false)) throw std::runtime_error("index fails");
  }
};

TEST(KeyIndexTest, SecondaryIndexIsBuiltFromTheFramesToldEveryChangeAndDroppedWhenItFails) {
  KeyIndex index;
  ASSERT_TRUE(index.beginWrite({put("a", 1), put("b", 2)}));
  index.commitWrite();
  auto& mirror = static_cast<MirrorIndex&>(index.attach("mirror", std::make_unique<MirrorIndex>()));
  EXPECT_EQ(mirror.builds, 1);
  EXPECT_EQ(mirror.state.size(), 2u);
  EXPECT_EQ(index.secondaryIndex("mirror"), &mirror);
  EXPECT_EQ(index.secondaryIndex("other"), nullptr);

  ASSERT_TRUE(index.beginWrite({put("a", 3), del("b"), put("c", 4)}));
  index.rollbackWrite();
  EXPECT_EQ(mirror.state, (Model::State{{{"a", 1}, {"b", 2}}, Model::less}));

  // An index that throws is out of step: it goes, and the write goes on.
  mirror.failNext = true;
  ASSERT_TRUE(index.beginWrite({put("d", 5)}));
  index.commitWrite();
  EXPECT_EQ(valueOf(index, "d"), 5);
  EXPECT_EQ(index.secondaryIndex("mirror"), nullptr);

  // Emptied to be loaded again (a box reloaded from its file), the index
  // lets go of its secondary indexes, whose nodes go.
  index.attach("mirror", std::make_unique<MirrorIndex>());
  index.clear();
  EXPECT_EQ(index.secondaryIndex("mirror"), nullptr);

  index.attach("mirror", std::make_unique<MirrorIndex>());
  index.close();
  EXPECT_EQ(index.secondaryIndex("mirror"), nullptr);
}

TEST(KeyIndexTest, MatchesModelOverRandomBatchesCommitsAndRollbacks) {
  KeyIndex index;
  // Attached to the empty index, it must end up holding what the box holds.
  const auto& indexMirror =
      static_cast<const MirrorIndex&>(index.attach("mirror", std::make_unique<MirrorIndex>()));
  Model model;
  Model::State mirror(Model::less);  // rebuilt from change events alone
  index.notifier().subscribe([&](const BoxChangeEvent& e) {
    if (e.value) {
      mirror[e.key] = e.value->asInt();
    } else {
      mirror.erase(e.key);
    }
  });
  std::mt19937_64 rng(1234);
  auto randomKey = [&]() -> BoxKey {
    const int r = static_cast<int>(rng() % 120);
    return r < 40 ? BoxKey(r) : BoxKey("key" + std::to_string(r));
  };
  int64_t nextValue = 0;
  for (int op = 0; op < 100000; ++op) {
    const uint64_t choice = rng() % 10;
    if (model.pending.empty() || (choice < 5 && model.pending.size() < 8)) {
      // Batches as a box builds them: puts, or deletions of the keys that
      // are present when the batch is built (a key may repeat).
      const Model::State& before = model.shown;
      std::vector<StoredFrame> batch;
      const int n = 1 + static_cast<int>(rng() % 5);
      const bool deletions = rng() % 3 == 0;
      for (int i = 0; i < n; ++i) {
        if (!deletions) {
          batch.push_back(put(randomKey(), ++nextValue));
        } else if (!batch.empty() && rng() % 4 == 0) {
          batch.push_back(del(batch.back().key));
        } else if (!before.empty()) {
          const auto present = static_cast<std::ptrdiff_t>(rng() % before.size());
          batch.push_back(del(std::next(before.begin(), present)->first));
        }
      }
      // Only a batch that changes nothing is not queued; the checks below
      // then find the state unchanged.
      if (index.beginWrite(batch)) model.pending.push_back(batch);
      model.deletedCount += Model::apply(model.shown, batch);
    } else if (choice < 7) {
      index.commitWrite();
      Model::apply(model.base, model.pending.front());
      model.pending.pop_front();
    } else {
      index.rollbackWrite();
      model.pending.pop_front();
      model.recompute();
    }
    ASSERT_EQ(index.pendingWrites(), model.pending.size());
    const Model::State& expected = model.shown;
    ASSERT_EQ(index.length(), expected.size()) << "op " << op;
    // None of these keys is a record id: every live key is kept apart.
    ASSERT_EQ(index.nonRecordIdKeys().size(), expected.size()) << "op " << op;
    ASSERT_EQ(index.deletedCount(), model.deletedCount);
    const BoxKey probe = randomKey();
    auto it = expected.find(probe);
    ASSERT_EQ(valueOf(index, probe), it == expected.end() ? -1 : it->second) << "op " << op;
    if (!expected.empty()) {
      const size_t i = rng() % expected.size();
      auto at = std::next(expected.begin(), static_cast<std::ptrdiff_t>(i));
      const StoredFrame& f = index.frameAt(static_cast<int64_t>(i));
      ASSERT_EQ(f.key, at->first);
      ASSERT_EQ(intOf(f), at->second);
    }
    ASSERT_EQ(mirror, expected) << "op " << op;
    ASSERT_EQ(indexMirror.state, expected) << "op " << op;
  }
  ASSERT_EQ(index.secondaryIndex("mirror"), &indexMirror);
}

}  // namespace
}  // namespace vorn
