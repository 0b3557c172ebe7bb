// A writer process is killed at random moments while it writes to a box and
// reports (over a pipe) every write that has returned. After each kill the
// box must open with every reported write in it, the one write that was
// under way either absent or present whole (a batch of several frames is
// never kept in part), and open a second time without any recovery.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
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

constexpr int kRounds = 220;
constexpr int kRoundsPerFolder = 8;  // keeps the box file, and each load, small

using State = testing::BoxState;

// One write of the writer: a batch of puts, or of deletions.
struct Write {
  std::vector<std::pair<BoxKey, Value>> puts;
  std::vector<BoxKey> deletions;
};

// The writes of one round, the same in the writer and in the checker.
class Script {
 public:
  explicit Script(int round) : round_(round), rng_(static_cast<uint32_t>(round) * 7919u + 1u) {}

  Write next() {
    Write w;
    ++sequence_;
    if (rng_() % 5 == 0) {
      const int n = 1 + static_cast<int>(rng_() % 3);
      for (int i = 0; i < n; ++i) w.deletions.emplace_back(key());
    } else {
      const int n = 1 + static_cast<int>(rng_() % 4);
      for (int i = 0; i < n; ++i) {
        // Now and then a large value, so that some kills land inside a write.
        const size_t size = rng_() % 6 == 0 ? 64000 + rng_() % 1000 : rng_() % 3000;
        w.puts.emplace_back(
            key(), Map{{"sequence", sequence_},
                       {"text", std::string(size, static_cast<char>('a' + sequence_ % 26))}});
      }
    }
    return w;
  }

 private:
  std::string key() {
    return "r" + std::to_string(round_ % kRoundsPerFolder) + "-" + std::to_string(rng_() % 12);
  }

  int round_;
  std::mt19937 rng_;
  int64_t sequence_ = 0;
};

// The frames a write stores over state, as the box builds them.
std::vector<std::pair<std::string, std::optional<Value>>> framesOf(const Write& w,
                                                                   const State& state) {
  std::vector<std::pair<std::string, std::optional<Value>>> frames;
  for (const auto& [key, value] : w.puts) frames.emplace_back(key.asString(), value);
  for (const BoxKey& key : w.deletions) {
    if (state.count(key.asString()) != 0) frames.emplace_back(key.asString(), std::nullopt);
  }
  return frames;
}

void applyFrame(State& state, const std::pair<std::string, std::optional<Value>>& frame) {
  if (frame.second) {
    state[frame.first] = *frame.second;
  } else {
    state.erase(frame.first);
  }
}

[[noreturn]] void runWriter(const std::string& folder, int round, int ackFd) {
  try {
    Vorn engine;  // syncing on, as the application runs it
    engine.init(folder);
    auto box = engine.openBox("crash");
    Script script(round);
    for (uint32_t i = 0;; ++i) {
      const Write w = script.next();
      if (!w.puts.empty()) box->putAll(w.puts);
      if (!w.deletions.empty()) box->deleteAll(w.deletions);
      if (::write(ackFd, &i, sizeof i) != sizeof i) ::_exit(2);
    }
  } catch (...) {
    ::_exit(3);
  }
}

TEST(CrashTest, KilledWriterLosesNoAcknowledgedWrite) {
  std::mt19937 rng(2024);
  std::unique_ptr<TempDir> dir;
  State model;
  int inFlightStored = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    if (round % kRoundsPerFolder == 0) {
      dir = crashFolder();
      model.clear();
    }
    // Most kills come while the writer writes; some while it opens the box
    // (and perhaps recovers it).
    const KillPlan plan{.afterFirstWrite = rng() % 5 != 0, .maxDelay = std::chrono::microseconds(10000)};
    const std::optional<int64_t> last =
        runWriterAndKill([&](int ackFd) { runWriter(dir->path(), round, ackFd); }, rng, plan);
    ASSERT_TRUE(last.has_value());
    const int64_t acked = *last;

    Script script(round);
    State expected = model;
    for (int64_t i = 0; i <= acked; ++i) {
      for (const auto& frame : framesOf(script.next(), expected)) applyFrame(expected, frame);
    }
    const Write inFlight = script.next();

    std::vector<std::string> log;
    Vorn::Options options;
    options.log = [&log](const std::string& line) { log.push_back(line); };
    {
      Vorn engine(options);
      engine.init(dir->path());
      const State actual = stateOf(*engine.openBox("crash"));
      // The write under way is there whole or not at all.
      State candidate = expected;
      for (const auto& frame : framesOf(inFlight, expected)) applyFrame(candidate, frame);
      const bool matched = actual == expected || actual == candidate;
      if (matched && actual != expected) ++inFlightStored;
      ASSERT_TRUE(matched) << "acked writes: " << acked + 1;
      model = actual;
    }
    log.clear();
    Vorn engine(options);
    engine.init(dir->path());
    ASSERT_EQ(stateOf(*engine.openBox("crash")), model);
    ASSERT_TRUE(log.empty()) << log.front();
  }
  // Not a requirement, a sign that kills do land inside writes.
  RecordProperty("inFlightWritesFound", inFlightStored);
}

}  // namespace
}  // namespace vorn
