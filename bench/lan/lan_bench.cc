// Put-to-event latency of the LAN sync: a LAN server in its own process on
// 127.0.0.1, N clients in this process with their change sockets open, and
// one more client that writes. Each iteration puts one item and waits until
// every client has heard the event.
//
// Counters (milliseconds): p50 and p99 of the time from the start of the
// put to each client's event, and p99 of the time until the last of the N
// clients has it. Run with --benchmark_min_time=<seconds> for more samples.
//
// The server's data folder is a temporary folder in LAN_BENCH_DIR (default:
// the system's temporary folder). Every put is made durable (fdatasync)
// before its event goes out, so on a slow disk the sync dominates: a folder
// on tmpfs (LAN_BENCH_DIR=/dev/shm) leaves the LAN path alone.
#include <benchmark/benchmark.h>

#include <QTimer>

#include <QCoroTask>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "data/catalog_records.h"
#include "lan/lan_client.h"
#include "lan_bench_support.h"

namespace {

using Clock = std::chrono::steady_clock;
using lanbench::kKey;
using lanbench::percentile;
using lanbench::waitUntil;

// The server process, started once for the whole run. Every client runs
// here, on one address: the per-peer cap is lifted.
lanbench::ServerProcess& server() {
  static lanbench::ServerProcess s({"SORVANTA_LAN_PEER_CONNECTIONS=64"});
  return s;
}

void BM_PutToEvent(benchmark::State& state) {
  const int port = server().port();
  const auto n = static_cast<size_t>(state.range(0));
  std::vector<std::unique_ptr<sorvanta::LanClient>> clients;
  std::vector<Clock::time_point> heardAt(n);
  std::vector<bool> heard(n);
  for (size_t i = 0; i < n; ++i) {
    auto client = std::make_unique<sorvanta::LanClient>();
    sorvanta::LanClient::Options options;
    options.keepAliveIntervalMs = 0;
    client->setOptions(options);
    client->configure("127.0.0.1", port, kKey);
    QObject::connect(client.get(), &sorvanta::LanClient::eventReceived,
                     [&, i](const sorvanta::LanEvent&) {
                       heardAt[i] = Clock::now();
                       heard[i] = true;
                     });
    client->connect();
    clients.push_back(std::move(client));
  }
  if (!waitUntil([&] {
        return std::all_of(clients.begin(), clients.end(), [](const auto& c) {
          return c->status() == sorvanta::LanConnectionStatus::connected;
        });
      })) {
    state.SkipWithError("the clients did not connect");
    return;
  }
  sorvanta::LanClient writer;
  writer.configure("127.0.0.1", port, kKey);

  std::vector<double> each;
  std::vector<double> last;
  int serial = 0;
  bool failed = false;
  // A named closure: the coroutine reads its captures while it runs.
  auto putOne = [&]() -> QCoro::Task<> {
    const std::string key = "k" + std::to_string(serial++);
    sorvanta::Item item{.id = key, .storeId = "s", .name = "Pen", .price = 1.5, .stock = 10};
    try {
      co_await writer.put("items", key, item.toJson());
    } catch (...) {
      failed = true;
    }
  };
  for (auto _ : state) {
    std::fill(heard.begin(), heard.end(), false);
    const Clock::time_point start = Clock::now();
    auto put = putOne();
    if (!waitUntil([&] { return std::all_of(heard.begin(), heard.end(), [](bool b) { return b; }); }) ||
        failed) {
      state.SkipWithError("an event did not arrive");
      return;
    }
    Clock::time_point latest = start;
    for (const Clock::time_point& t : heardAt) {
      each.push_back(std::chrono::duration<double, std::milli>(t - start).count());
      latest = std::max(latest, t);
    }
    last.push_back(std::chrono::duration<double, std::milli>(latest - start).count());
    waitUntil([&] { return put.isReady(); });
  }
  state.counters["p50_ms"] = percentile(each, 0.50);
  state.counters["p99_ms"] = percentile(each, 0.99);
  state.counters["p99_all_ms"] = percentile(last, 0.99);
  for (auto& c : clients) c->disconnect();
}
BENCHMARK(BM_PutToEvent)->Arg(1)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
