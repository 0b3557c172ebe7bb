#include "replay_child.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace storebench {
namespace {

using Clock = std::chrono::steady_clock;

// The peak resident memory of this process in kilobytes (VmHWM; unlike
// getrusage's figure it does not carry the parent's over across exec).
long peakRssKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// 256 MB mapped and written once, one byte per page.
double freshMemoryMbPerSecond() {
  constexpr size_t kBytes = size_t{256} << 20;
  const auto start = Clock::now();
  void* p = ::mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return 0;
  auto* bytes = static_cast<volatile char*>(p);
  for (size_t i = 0; i < kBytes; i += 4096) bytes[i] = 1;
  const double seconds = secondsSince(start);
  ::munmap(p, kBytes);
  return static_cast<double>(kBytes) / 1e6 / seconds;
}

}  // namespace

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

Replay runReplayChild(Engine engine, const std::string& folder) {
  int out[2];
  if (::pipe(out) != 0) throw std::runtime_error("pipe");
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::execl("/proc/self/exe", "store_bench", "--replay-child", engineName(engine), folder.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  char text[128] = {};
  size_t got = 0;
  for (ssize_t r; (r = ::read(out[0], text + got, sizeof text - 1 - got)) > 0;) {
    got += static_cast<size_t>(r);
  }
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  Replay replay;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
      std::sscanf(text, "%lf %ld %lf %lf", &replay.seconds, &replay.rssKb, &replay.secondSeconds,
                  &replay.freshMemoryMbs) != 4) {
    throw std::runtime_error("replay child failed");
  }
  return replay;
}

int replayChildMain(const std::string& engineText, const std::string& folder) {
  Engine engine = Engine::kBox;
  for (Engine e : {Engine::kBox, Engine::kSqlite, Engine::kLevelDb}) {
    if (engineText == engineName(e)) engine = e;
  }
  // Freed heap memory stays with the process for the second round.
  ::mallopt(M_TRIM_THRESHOLD, 1 << 30);
  double seconds[2];
  long rssKb = 0;
  for (int round = 0; round < 2; ++round) {
    const auto start = Clock::now();
    StoreOptions options;
    options.autoCompact = false;
    auto store = openStore(engine, folder, options);
    benchmark::DoNotOptimize(store->readAll());
    seconds[round] = secondsSince(start);
    if (round == 0) rssKb = peakRssKb();
  }
  std::printf("%.6f %ld %.6f %.1f\n", seconds[0], rssKb, seconds[1], freshMemoryMbPerSecond());
  return 0;
}

}  // namespace storebench
