// The replay row of the store benchmark runs in a child process, this
// program started again with "--replay-child <engine> <folder>", so that
// its peak memory is that of a fresh process and not of the benchmark that
// made the stores.
#ifndef SORVANTA_BENCH_STORE_REPLAY_CHILD_H_
#define SORVANTA_BENCH_STORE_REPLAY_CHILD_H_

#include <chrono>
#include <string>

#include "kv_engines.h"

namespace storebench {

struct Replay {
  // Opening the store and reading all of it in the fresh process.
  double seconds = 0;
  // The peak resident memory until then.
  long rssKb = 0;
  // The same again in the same process, reusing the heap memory that the
  // first open freed: decoding without the cost of fresh memory.
  double secondSeconds = 0;
  // How fast the machine hands out memory never touched before.
  double freshMemoryMbs = 0;
};

// Runs the child over the store of engine in folder (closed by the caller:
// the child takes its lock). Throws std::runtime_error when the child fails.
Replay runReplayChild(Engine engine, const std::string& folder);

// Seconds on the steady clock since start.
double secondsSince(std::chrono::steady_clock::time_point start);

// The child's side: measures and prints what runReplayChild() reads.
int replayChildMain(const std::string& engineText, const std::string& folder);

}  // namespace storebench

#endif  // SORVANTA_BENCH_STORE_REPLAY_CHILD_H_
