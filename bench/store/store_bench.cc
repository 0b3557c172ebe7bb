// The box store against SQLite and LevelDB: the same sale-shaped records
// on the same machine in the same run. Each benchmark runs once (its own
// timing, reported as manual time) and fills one row of the table printed
// at the end, with the ratio of the box store to each anchor.
//
// Run it from a Release build; the stores live in a folder under
// $STORE_BENCH_DIR (default /var/tmp), which must be on a real disk for
// the synced rows to mean anything. The replay row runs this program again
// as a child ("--replay-child <engine> <folder>") so that its peak memory
// is that of a fresh process.
#include <benchmark/benchmark.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench_table.h"
#include "kv_engines.h"
#include "replay_child.h"
#include "sale_record.h"

namespace storebench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr Engine kEngines[] = {Engine::kBox, Engine::kSqlite, Engine::kLevelDb};
constexpr int64_t kPutSizes[] = {10000, 100000, 1000000};
constexpr uint64_t kSyncedOps = 1000;
constexpr uint64_t kReadRecords = 100000;
constexpr uint64_t kUpdateKeys = 1000;
constexpr uint64_t kUpdatePuts = 1000000;
constexpr uint64_t kCompactLive = 85000;
constexpr uint64_t kCompactUpdated = 15000;

std::string g_base;
Table g_table;
std::unique_ptr<KvStore> g_readStores[3];
double g_replayRssRatio = 0;
double g_freshMemoryMbs = 0;
std::string g_replayLabel;
double g_compactBoxMb = 0;

std::string folderOf(const std::string& scenario, Engine engine) {
  return g_base + "/" + scenario + "-" + engineName(engine);
}

std::string thousands(int64_t n) {
  return n >= 1000000 ? std::to_string(n / 1000000) + "M" : std::to_string(n / 1000) + "k";
}

// Puts records first..first+count-1 (record n under saleKey(keyOf(n))),
// timing each put; making the records is not timed. Gives the seconds.
template <typename KeyOf>
double timedPuts(KvStore& store, uint64_t first, uint64_t count, Latencies& latencies, KeyOf keyOf,
                 const std::function<void(uint64_t)>& after = {}) {
  latencies.reserve(count);
  int64_t total = 0;
  for (uint64_t n = first; n < first + count; ++n) {
    const uint64_t keyN = keyOf(n);
    vorn::Value record = makeSale(keyN, static_cast<int64_t>(n));
    std::string encoded;
    if (!store.takesRecord()) {
      encoded = encodeRecord(record);
      record = vorn::Value();
    }
    const std::string key = saleKey(keyN);
    const auto start = Clock::now();
    store.put(key, std::move(record), encoded);
    const int64_t nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
    latencies.add(nanos);
    total += nanos;
    if (after) after(n);
  }
  return static_cast<double>(total) / 1e9;
}

double timedPuts(KvStore& store, uint64_t first, uint64_t count, Latencies& latencies) {
  return timedPuts(store, first, count, latencies, [](uint64_t n) { return n; });
}

void report(benchmark::State& state, const std::string& label, Engine engine, double seconds,
            Figure figure) {
  state.SetIterationTime(seconds);
  state.counters["throughput"] = figure.throughput;
  g_table.set(label, engine, std::move(figure));
}

std::string putLabel(int64_t n) {
  return "put " + thousands(n) + " records, unsynced (SQLite synchronous=OFF, LevelDB sync=false)";
}
std::string syncedLabel(int64_t n) {
  return "put synced, " + std::to_string(kSyncedOps) + " records into a store of " + thousands(n) +
         ", engines taking turns (SQLite synchronous=FULL, LevelDB sync=true)";
}

void putUnsynced(benchmark::State& state, Engine engine, int64_t n) {
  for (auto _ : state) {
    const std::string folder = folderOf("put" + thousands(n), engine);
    fs::remove_all(folder);
    auto store = openStore(engine, folder, {});
    ::sync();
    Latencies latencies;
    const double seconds = timedPuts(*store, 0, static_cast<uint64_t>(n), latencies);
    report(state, putLabel(n), engine, seconds, {static_cast<double>(n) / seconds, latencies.summary()});
  }
}

// Synced puts on top of the stores that putUnsynced left (which it then
// removes), the three engines taking turns in rounds of 100 puts, so that
// all of them meet the same moods of the disk.
void putSynced(benchmark::State& state, int64_t n) {
  constexpr uint64_t kRound = 100;
  for (auto _ : state) {
    std::unique_ptr<KvStore> stores[3];
    Latencies latencies[3];
    double seconds[3] = {};
    // What the unsynced puts left dirty is written out first: otherwise the
    // first synced write of an engine that syncs its whole store file would
    // pay for it.
    ::sync();
    StoreOptions options;
    options.synced = true;
    for (Engine e : kEngines) {
      stores[static_cast<int>(e)] = openStore(e, folderOf("put" + thousands(n), e), options);
    }
    for (uint64_t first = 0; first < kSyncedOps; first += kRound) {
      for (Engine e : kEngines) {
        const int i = static_cast<int>(e);
        seconds[i] += timedPuts(*stores[i], static_cast<uint64_t>(n) + first, kRound, latencies[i]);
      }
    }
    double all = 0;
    for (Engine e : kEngines) {
      const int i = static_cast<int>(e);
      g_table.set(syncedLabel(n), e,
                  {static_cast<double>(kSyncedOps) / seconds[i], latencies[i].summary()});
      all += seconds[i];
      stores[i].reset();
      fs::remove_all(folderOf("put" + thousands(n), e));
    }
    state.SetIterationTime(all);
  }
}

// Puts over a few keys: the records of the keys are made once, and each
// put stores a copy (the box store) or the same encoded bytes.
void updateHeavy(benchmark::State& state, Engine engine) {
  for (auto _ : state) {
    const std::string folder = folderOf("update", engine);
    fs::remove_all(folder);
    auto store = openStore(engine, folder, {});
    std::vector<std::string> keys, encoded;
    std::vector<vorn::Value> records;
    for (uint64_t k = 0; k < kUpdateKeys; ++k) {
      keys.push_back(saleKey(k));
      records.push_back(makeSale(k, 1));
      encoded.push_back(encodeRecord(records.back()));
      store->put(keys.back(), records.back(), encoded.back());
    }
    ::sync();
    std::mt19937_64 rng(99);
    int64_t largest = 0;
    int64_t total = 0;
    Latencies latencies;
    latencies.reserve(kUpdatePuts);
    for (uint64_t n = 0; n < kUpdatePuts; ++n) {
      const size_t k = rng() % kUpdateKeys;
      vorn::Value record = store->takesRecord() ? records[k] : vorn::Value();
      const auto start = Clock::now();
      store->put(keys[k], std::move(record), encoded[k]);
      const int64_t nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
      latencies.add(nanos);
      total += nanos;
      if (n % 1000 == 0) largest = std::max(largest, store->diskBytes());
    }
    const double seconds = static_cast<double>(total) / 1e9;
    const int64_t end = store->diskBytes();
    std::string detail = latencies.summary() + "; files at most " +
                         formatNumber(static_cast<double>(std::max(largest, end)) / 1e6, 1) + " MB, " +
                         formatNumber(static_cast<double>(end) / 1e6, 1) + " MB at the end";
    if (store->compactions() >= 0) detail += "; " + std::to_string(store->compactions()) + " compactions";
    report(state, "update-heavy: " + thousands(kUpdateKeys) + " keys × " + thousands(kUpdatePuts) +
                      " puts, unsynced", engine, seconds,
           {static_cast<double>(kUpdatePuts) / seconds, detail});
    store.reset();
    fs::remove_all(folder);
  }
}

// The 100k-record store of the read rows, made at first use.
KvStore& readStore(Engine engine) {
  std::unique_ptr<KvStore>& store = g_readStores[static_cast<int>(engine)];
  if (!store) {
    const std::string folder = folderOf("read", engine);
    const bool existed = fs::exists(folder);
    store = openStore(engine, folder, {});
    if (!existed) {
      Latencies ignored;
      timedPuts(*store, 0, kReadRecords, ignored);
    }
  }
  return *store;
}

const char kGetLabel[] = "random get, 100k records (the value as stored)";
const char kGetDecodedLabel[] = "random get and decode into a map, 100k records";

void randomGet(benchmark::State& state, Engine engine, bool decoded) {
  KvStore& store = readStore(engine);
  std::mt19937_64 rng(7);
  std::vector<std::string> keys;
  for (int i = 0; i < 200000; ++i) keys.push_back(saleKey(rng() % kReadRecords));
  for (auto _ : state) {
    size_t sum = 0;
    const auto start = Clock::now();
    if (decoded) {
      for (const std::string& key : keys) sum += store.getDecoded(key);
    } else {
      for (const std::string& key : keys) sum += store.get(key);
    }
    const double seconds = secondsSince(start);
    benchmark::DoNotOptimize(sum);
    report(state, decoded ? kGetDecodedLabel : kGetLabel, engine, seconds,
           {static_cast<double>(keys.size()) / seconds,
            formatNumber(seconds * 1e9 / static_cast<double>(keys.size()), 0) + " ns each"});
  }
}

void newest100(benchmark::State& state, Engine engine) {
  KvStore& store = readStore(engine);
  constexpr int kCalls = 2000;
  for (auto _ : state) {
    size_t sum = 0;
    const auto start = Clock::now();
    for (int i = 0; i < kCalls; ++i) sum += store.newest(100);
    const double seconds = secondsSince(start);
    benchmark::DoNotOptimize(sum);
    report(state, "newest 100 by position, 100k records", engine, seconds,
           {kCalls / seconds, formatNumber(seconds * 1e6 / kCalls, 1) + " µs each"});
  }
}

const char kAllLabel[] = "all values of a 100k-record store (as stored)";
const char kAllDecodedLabel[] = "all values of a 100k-record store, decoded into maps";

void allValues(benchmark::State& state, Engine engine, bool decoded) {
  KvStore& store = readStore(engine);
  constexpr int kCalls = 5;
  for (auto _ : state) {
    size_t sum = 0;
    const auto start = Clock::now();
    for (int i = 0; i < kCalls; ++i) sum += decoded ? store.readAllDecoded() : store.readAll();
    const double seconds = secondsSince(start);
    benchmark::DoNotOptimize(sum);
    report(state, decoded ? kAllDecodedLabel : kAllLabel, engine, seconds,
           {kCalls * static_cast<double>(kReadRecords) / seconds,
            formatNumber(seconds * 1e3 / kCalls, 1) + " ms each"});
  }
}

void replay(benchmark::State& state, Engine engine) {
  readStore(engine);
  g_readStores[static_cast<int>(engine)].reset();  // the child takes the lock
  const double boxBytes = static_cast<double>(fs::file_size(folderOf("read", Engine::kBox) + "/sales.vorn"));
  for (auto _ : state) {
    const Replay r = runReplayChild(engine, folderOf("read", engine));
    const double rssRatio = static_cast<double>(r.rssKb) * 1024 / boxBytes;
    if (engine == Engine::kBox) {
      g_replayRssRatio = rssRatio;
      g_freshMemoryMbs = r.freshMemoryMbs;
    }
    g_replayLabel = "open and read all of a " + formatNumber(boxBytes / 1e6, 0) +
                    " MB box in a fresh process (open, then every value as stored), MB of the box file per s";
    report(state, g_replayLabel, engine, r.seconds,
           {boxBytes / 1e6 / r.seconds,
            formatNumber(r.seconds * 1e3, 0) + " ms, peak RSS " +
                formatNumber(static_cast<double>(r.rssKb) / 1024, 0) + " MB = " + formatNumber(rssRatio, 2) +
                "× the box file; again in the same process: " + formatNumber(r.secondSeconds * 1e3, 0) +
                " ms = " + formatNumber(boxBytes / 1e6 / r.secondSeconds, 0) + " MB/s"});
  }
}

// A 100 MB store: 85k records, 15k of them written again, so that 15 % of
// the box file's frames are dead.
std::unique_ptr<KvStore> storeWithDeadFrames(Engine engine, const std::string& folder) {
  fs::remove_all(folder);
  StoreOptions options;
  options.autoCompact = false;
  auto store = openStore(engine, folder, options);
  Latencies ignored;
  timedPuts(*store, 0, kCompactLive, ignored);
  timedPuts(*store, kCompactLive, kCompactUpdated, ignored,
            [](uint64_t n) { return (n - kCompactLive) * 13 % kCompactLive; });
  return store;
}

std::string compactSource() { return g_base + "/compact-source"; }

void compaction(benchmark::State& state, Engine engine) {
  for (auto _ : state) {
    const std::string folder = folderOf("compact", engine);
    auto store = storeWithDeadFrames(engine, folder);
    if (engine == Engine::kBox) {
      // Kept for the compactions started by writes.
      fs::create_directories(compactSource());
      fs::copy_file(folder + "/sales.vorn", compactSource() + "/sales.vorn",
                    fs::copy_options::overwrite_existing);
    }
    const int64_t before = store->diskBytes();
    if (engine == Engine::kBox) g_compactBoxMb = static_cast<double>(before) / 1e6;
    ::sync();  // no dirty pages of the build left for the compaction to write
    const auto start = Clock::now();
    store->compact();
    const double seconds = secondsSince(start);
    const int64_t after = store->diskBytes();
    report(state, "compaction of a " + formatNumber(g_compactBoxMb, 0) +
                      " MB box with 15 % dead frames (SQLite VACUUM, LevelDB CompactRange), MB of the box file per s",
           engine, seconds,
           {g_compactBoxMb / seconds, formatNumber(seconds * 1e3, 0) + " ms, " +
                                          formatNumber(static_cast<double>(before) / 1e6, 0) + " → " +
                                          formatNumber(static_cast<double>(after) / 1e6, 0) + " MB"});
    store.reset();
    fs::remove_all(folder);
  }
}

// A synced store opened over a fresh copy of the box with dead frames.
std::unique_ptr<KvStore> copyOfDeadFramesBox(const std::string& folder) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::copy_file(compactSource() + "/sales.vorn", folder + "/sales.vorn");
  ::sync();
  StoreOptions options;
  options.synced = true;
  return openStore(Engine::kBox, folder, options);
}

// The same compaction started by a synced write and carried on by the
// writes after it, three times: the longest any one write blocks its caller,
// next to a compaction of the same file in one call.
void compactionByWrites(benchmark::State& state) {
  for (auto _ : state) {
    if (!fs::exists(compactSource())) compaction(state, Engine::kBox);
    const std::string folder = folderOf("compact-steps", Engine::kBox);
    std::string longest, oneShot;
    double all = 0;
    for (int round = 0; round < 3; ++round) {
      auto store = copyOfDeadFramesBox(folder);
      const auto start = Clock::now();
      store->compact();
      if (round != 0) oneShot += ", ";
      oneShot += formatNumber(secondsSince(start) * 1e3, 0);
      store = copyOfDeadFramesBox(folder);
      Latencies latencies;
      uint64_t n = 0;
      do {
        all += timedPuts(*store, n++, 1, latencies, [](uint64_t k) { return k + 1000000; });
      } while (store->compacting());
      if (round != 0) longest += ", ";
      longest += formatNumber(latencies.maxMicros() / 1000, 0);
      longest += " (of " + std::to_string(latencies.count()) + " writes)";
    }
    fs::remove_all(folder);
    state.SetIterationTime(all);
    g_table.set("compaction of the same box started and carried on by synced writes: the longest write, three runs",
                Engine::kBox,
                {-1, "longest write " + longest + " ms; the same compaction in one call: " + oneShot + " ms"});
  }
}

template <typename... Args>
void add(const std::string& name, void (*fn)(benchmark::State&, Args...), Args... args) {
  benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) { fn(state, args...); })
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
}

void registerAll() {
  for (int64_t n : kPutSizes) {
    g_table.row(putLabel(n), "ops/s");
    g_table.row(syncedLabel(n), "ops/s");
    for (Engine e : kEngines) {
      add(std::string("put_unsynced/") + engineName(e) + "/" + thousands(n), putUnsynced, e, n);
    }
    add("put_synced/all/" + thousands(n), putSynced, n);
  }
  g_table.row("update-heavy: 1k keys × 1M puts, unsynced", "ops/s");
  for (Engine e : kEngines) add(std::string("update_heavy/") + engineName(e), updateHeavy, e);
  g_table.row(kGetLabel, "ops/s");
  g_table.row(kGetDecodedLabel, "ops/s");
  g_table.row("newest 100 by position, 100k records", "calls/s");
  g_table.row(kAllLabel, "records/s");
  g_table.row(kAllDecodedLabel, "records/s");
  for (Engine e : kEngines) {
    add(std::string("random_get/") + engineName(e), randomGet, e, false);
    add(std::string("random_get_decoded/") + engineName(e), randomGet, e, true);
    add(std::string("newest_100/") + engineName(e), newest100, e);
    add(std::string("all_values/") + engineName(e), allValues, e, false);
    add(std::string("all_values_decoded/") + engineName(e), allValues, e, true);
  }
  for (Engine e : kEngines) add(std::string("replay/") + engineName(e), replay, e);
  for (Engine e : kEngines) add(std::string("compaction/") + engineName(e), compaction, e);
  add("compaction_by_writes/box", compactionByWrites);
}

std::string targets() {
  std::string out;
  auto ratio = [](const std::string& label, Engine anchor) {
    const auto box = g_table.get(label, Engine::kBox);
    const auto other = g_table.get(label, anchor);
    return box && other ? box->throughput / other->throughput : 0.0;
  };
  auto line = [&out](const std::string& what, bool met, const std::string& figure) {
    out += std::string("- ") + (met ? "met" : "MISSED") + ": " + what + " (" + figure + ")\n";
  };
  const double get = ratio(kGetLabel, Engine::kSqlite);
  line("get >= 10x SQLite", get >= 10, formatNumber(get, 1) + "x");
  const double getDecoded = ratio(kGetDecodedLabel, Engine::kSqlite);
  line("get and decode >= 10x SQLite's read and decode", getDecoded >= 10, formatNumber(getDecoded, 1) + "x");
  for (int64_t n : kPutSizes) {
    const double unsynced = ratio(putLabel(n), Engine::kSqlite);
    line("unsynced put " + thousands(n) + " >= 2x SQLite synchronous=OFF", unsynced >= 2,
         formatNumber(unsynced, 2) + "x");
    const double synced = ratio(syncedLabel(n), Engine::kSqlite);
    line("synced put into " + thousands(n) + " >= SQLite synchronous=FULL", synced >= 1,
         formatNumber(synced, 2) + "x");
  }
  if (const auto replayed = g_table.get(g_replayLabel, Engine::kBox)) {
    line("replay >= 500 MB/s", replayed->throughput >= 500,
         formatNumber(replayed->throughput, 0) + " MB/s");
    line("replay peak RSS <= 1.3x the box file", g_replayRssRatio <= 1.3,
         formatNumber(g_replayRssRatio, 2) + "x");
    out += "  (memory never touched before is handed out at " + formatNumber(g_freshMemoryMbs, 0) +
           " MB/s on this machine: 256 MB mapped and written once per page)\n";
  }
  return out;
}

}  // namespace
}  // namespace storebench

int main(int argc, char** argv) {
  using namespace storebench;
  if (argc == 4 && std::string(argv[1]) == "--replay-child") return replayChildMain(argv[2], argv[3]);
  benchmark::Initialize(&argc, argv);
  const char* base = std::getenv("STORE_BENCH_DIR");
  std::string pattern = std::string(base && *base ? base : "/var/tmp") + "/store-bench-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  g_base = pattern;
  struct statfs info {};
  if (::statfs(g_base.c_str(), &info) == 0 && info.f_type == 0x01021994) {
    std::fprintf(stderr, "warning: %s is in memory (tmpfs): synced figures mean nothing\n", g_base.c_str());
  }
  registerAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (auto& store : g_readStores) store.reset();
  std::error_code ignored;
  fs::remove_all(g_base, ignored);

  std::printf("\nMachine: %s\n\n%s\nTargets:\n%s", describeMachine(g_base).c_str(), g_table.markdown().c_str(),
              targets().c_str());
  return 0;
}
