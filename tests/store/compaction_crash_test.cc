// A writer process whose box compacts after every write (in one step, or
// spread over several writes) is killed at random moments and reports (over
// a pipe) every write that has returned. After each kill a ".vornc" left
// behind never stands alone (the ".vorn" beside it wins and the ".vornc" is
// deleted), the box opens with every reported write in it and the write
// under way absent or present whole, and it opens a second time without any
// recovery.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "kill_harness.h"
#include "store/vorn.h"

namespace vorn {
namespace {

using testing::crashFolder;
using testing::KillPlan;
using testing::runWriterAndKill;
using testing::stateOf;
using testing::TempDir;

constexpr int kCompactionRounds = 240;
constexpr int kCompactionRoundsPerFolder = 10;

using State = testing::BoxState;
using Change = std::pair<std::string, std::optional<Value>>;  // no value: deleted

// The writes of one round, the same in the writer and in the checker: puts
// over a few keys, so that every write leaves dead frames, and deletions.
class CompactionScript {
 public:
  explicit CompactionScript(int round) : rng_(static_cast<uint32_t>(round) * 104729u + 7u) {}

  // The next write's puts (key, value) or deletions (key, none).
  std::vector<Change> next() {
    std::vector<Change> write;
    ++sequence_;
    const bool deleting = rng_() % 6 == 0;
    const int n = 1 + static_cast<int>(rng_() % 3);
    for (int i = 0; i < n; ++i) {
      const std::string key = "k" + std::to_string(rng_() % 24);
      if (deleting) {
        write.emplace_back(key, std::nullopt);
      } else {
        const size_t size = 100 + rng_() % 3000;
        write.emplace_back(key, Value(Map{{"sequence", sequence_},
                                          {"text", std::string(size, static_cast<char>('a' + sequence_ % 26))}}));
      }
    }
    return write;
  }

 private:
  std::mt19937 rng_;
  int64_t sequence_ = 0;
};

// The changes a write stores over state, as the box builds its frames:
// deletions of absent keys give none.
std::vector<Change> framesOf(const std::vector<Change>& write, const State& state) {
  std::vector<Change> frames;
  for (const Change& change : write) {
    if (change.second || state.count(change.first) != 0) frames.push_back(change);
  }
  return frames;
}

void apply(State& state, const Change& change) {
  if (change.second) {
    state[change.first] = *change.second;
  } else {
    state.erase(change.first);
  }
}

// Even rounds compact in one step per write; odd rounds in small steps, so
// that writes go on while a compaction is under way.
size_t stepOf(int round) { return round % 2 == 0 ? 0 : 6000; }

[[noreturn]] void runCompactionWriter(const std::string& folder, int round, int ackFd) {
  try {
    Vorn::Options options;  // syncing on, as the application runs it
    if (stepOf(round) != 0) options.compactionStepBytes = stepOf(round);
    options.log = [](const std::string& line) {
      // A failed compaction would hide behind a write that succeeds.
      if (line.find("Could not compact") != std::string::npos) ::_exit(4);
    };
    Vorn engine(options);
    engine.init(folder);
    BoxOptions forced;
    forced.compactionRule = [](int64_t, int64_t deleted) { return deleted > 0; };
    auto box = engine.openBox("crash", forced);
    CompactionScript script(round);
    for (uint32_t i = 0;; ++i) {
      std::vector<std::pair<BoxKey, Value>> puts;
      std::vector<BoxKey> deletions;
      for (auto& [key, value] : script.next()) {
        if (value) {
          puts.emplace_back(key, std::move(*value));
        } else {
          deletions.emplace_back(key);
        }
      }
      if (!puts.empty()) box->putAll(std::move(puts));
      if (!deletions.empty()) box->deleteAll(deletions);
      if (::write(ackFd, &i, sizeof i) != sizeof i) ::_exit(2);
    }
  } catch (...) {
    ::_exit(3);
  }
}

TEST(CompactionCrashTest, KilledDuringCompactionsLosesNoAcknowledgedWrite) {
  std::mt19937 rng(4242);
  std::unique_ptr<TempDir> dir;
  State model;
  int killedWithCompactedFile = 0;
  for (int round = 0; round < kCompactionRounds; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    if (round % kCompactionRoundsPerFolder == 0) {
      dir = crashFolder();
      model.clear();
    }
    const std::optional<int64_t> last = runWriterAndKill(
        [&](int ackFd) { runCompactionWriter(dir->path(), round, ackFd); }, rng,
        KillPlan{.afterFirstWrite = true, .maxDelay = std::chrono::microseconds(8000)});
    ASSERT_TRUE(last.has_value());
    const int64_t acked = *last;

    const std::string boxFile = dir->file("crash.vorn");
    const std::string compactedFile = dir->file("crash.vornc");
    if (std::filesystem::exists(compactedFile)) {
      ++killedWithCompactedFile;
      ASSERT_TRUE(std::filesystem::exists(boxFile)) << "a compacted file stands alone";
    }

    CompactionScript script(round);
    State expected = model;
    for (int64_t i = 0; i <= acked; ++i) {
      for (const Change& frame : framesOf(script.next(), expected)) apply(expected, frame);
    }
    const std::vector<Change> inFlight = framesOf(script.next(), expected);

    std::vector<std::string> log;
    Vorn::Options options;
    options.log = [&log](const std::string& line) { log.push_back(line); };
    {
      Vorn engine(options);
      engine.init(dir->path());
      const State actual = stateOf(*engine.openBox("crash"));
      // The write under way is there whole or not at all.
      State candidate = expected;
      for (const Change& frame : inFlight) apply(candidate, frame);
      ASSERT_TRUE(actual == expected || actual == candidate) << "acked writes: " << acked + 1;
      model = actual;
      EXPECT_FALSE(std::filesystem::exists(compactedFile));
    }
    // A kill between appends never leaves a damaged tail, nor does one
    // during a compaction: only a kill inside an append may.
    for (const std::string& line : log) EXPECT_EQ(line.find("Restoring"), std::string::npos);
    log.clear();
    Vorn engine(options);
    engine.init(dir->path());
    ASSERT_EQ(stateOf(*engine.openBox("crash")), model);
    ASSERT_TRUE(log.empty()) << log.front();
  }
  // Not a requirement, a sign that kills do land inside compactions.
  RecordProperty("killedWithCompactedFile", killedWithCompactedFile);
  std::printf("kills that left a compacted file behind: %d of %d\n", killedWithCompactedFile,
              kCompactionRounds);
}

}  // namespace
}  // namespace vorn
