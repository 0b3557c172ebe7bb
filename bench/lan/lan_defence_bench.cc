// The LAN server against a hostile network, measured. Each figure stands
// beside its peer in the same run:
//
// - BM_KeyedClientDuringFlood/<flood>: a client with the key puts and reads
//   items (one request per iteration) while twenty loopback addresses hold
//   every place of the server (tests/lan/lan_flood_process.cc): 0 no flood
//   (the peer), 1 silent connections, 2 requests without the key. Counters:
//   the share of requests served within 200 ms, p50/p99/max in ms, failed
//   requests, and whether a client started during the flood was answered
//   at its first ping (and in how many ms).
// - BM_ServerMemoryWithPingingClient/<reads>: a client pings the change
//   socket as fast as it can for up to 5 s, 1 reading what it is sent (the
//   peer), 0 never reading. Counters: the server's resident memory before
//   and at its peak (MB), and whether and when it dropped the client.
// - BM_QueryOverShopSales/<query>: a query body answered by the LAN API
//   over the 2,000 sales of a generated shop: 0 one condition selecting
//   most of them (the peer: the cost of answering them), 1 the heaviest
//   query within every bound selecting the same, 2 the same cut to the
//   first 100, 3 a search over 10,000 repeated field names (refused). Time
//   per query.
// - BM_SearchOverOneLargeRecord/<query>: searches within every bound over
//   one customer whose eight texts hold 500 KB each: 0 a text found
//   nowhere (the peer), 1 the worst case for a search that compares at
//   every place. Time per query.
// - BM_WholeBoxReply/<reply>: one GET of a box of 20 records of 4 MB, read
//   at once, while another client pings: 0 the box's count (the peer), 1
//   every value. Counters: the server's memory before and at its peak, the
//   ping's time.
// - BM_RequestHeadByteAtATime/<reader>: an 8 KiB request head arriving one
//   byte at a time: 0 the incremental reader, 1 reading the head again
//   from its start on every byte (as the server once did).
//
// The server processes run with the real limits.
#include <benchmark/benchmark.h>

#include <QCoroTask>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "data/app_boxes.h"
#include "data/catalog_records.h"
#include "data/json_codec.h"
#include "lan/http_message.h"
#include "lan/lan_api.h"
#include "lan/lan_client.h"
#include "lan_bench_support.h"
#include "shop_data.h"
#include "store/vorn.h"

namespace {

using Clock = std::chrono::steady_clock;
using lanbench::kKey;
using lanbench::percentile;
using lanbench::waitUntil;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The flood program in a child process until this object goes.
class Flood {
 public:
  Flood(int port, const char* mode) {
    process_.start(QStringLiteral(LAN_FLOOD_PROCESS), {QString::number(port), mode, "10", "20", "8"});
    std::string out;
    ready_ = waitUntil([&] {
      out += process_.readAllStandardOutput().toStdString();
      return out.find("READY") != std::string::npos;
    });
  }
  ~Flood() {
    process_.write("quit\n");
    process_.waitForFinished(5000);
  }
  bool ready() const { return ready_; }

 private:
  QProcess process_;
  bool ready_ = false;
};

void BM_KeyedClientDuringFlood(benchmark::State& state) {
  static const char* const kModes[] = {nullptr, "silent", "keyless"};
  lanbench::ServerProcess server;
  std::unique_ptr<Flood> flood;
  if (const char* mode = kModes[state.range(0)]) {
    flood = std::make_unique<Flood>(server.port(), mode);
    if (!flood->ready()) {
      state.SkipWithError("the flood did not start");
      return;
    }
    waitUntil([] { return false; }, 500);  // every place taken
  }
  if (!server.ready()) {
    state.SkipWithError("the server did not start");
    return;
  }

  // Named closures: a coroutine reads its captures while it runs.
  sorvanta::LanClient fresh;
  bool firstPing = false;
  const int port = server.port();
  const std::string host = "127.0.0.1";
  const std::string key = kKey;
  auto pingOnce = [&]() -> QCoro::Task<> { firstPing = co_await fresh.ping(host, port, key); };
  const Clock::time_point pingStart = Clock::now();
  auto ping = pingOnce();
  waitUntil([&] { return ping.isReady(); });
  const double pingMs = msSince(pingStart);

  sorvanta::LanClient keyed;
  keyed.configure("127.0.0.1", server.port(), kKey);
  std::vector<double> ms;
  int failed = 0;
  int serial = 0;
  bool ok = true;
  auto requestOnce = [&]() -> QCoro::Task<> {
    const std::string box = "items";
    const std::string key = "k" + std::to_string(serial / 2);
    sorvanta::Item item{.id = key, .storeId = "s", .name = "Pen " + std::to_string(serial)};
    try {
      if (serial % 2 == 0) {
        co_await keyed.put(box, key, item.toJson());
      } else {
        co_await keyed.get(box, key);
      }
    } catch (...) {
      ok = false;
    }
  };
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    ok = true;
    auto request = requestOnce();
    waitUntil([&] { return request.isReady(); }, 60000);
    ++serial;
    if (ok) {
      ms.push_back(msSince(start));
    } else {
      ++failed;
    }
  }
  const auto within = std::count_if(ms.begin(), ms.end(), [](double t) { return t <= 200; });
  state.counters["served_200ms_pct"] = 100.0 * static_cast<double>(within) / static_cast<double>(serial);
  state.counters["p50_ms"] = percentile(ms, 0.50);
  state.counters["p99_ms"] = percentile(ms, 0.99);
  state.counters["max_ms"] = ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end());
  state.counters["failed"] = failed;
  state.counters["first_ping_ok"] = firstPing ? 1 : 0;
  state.counters["first_ping_ms"] = pingMs;
}
BENCHMARK(BM_KeyedClientDuringFlood)->Arg(0)->Arg(1)->Arg(2)->Iterations(400)->UseRealTime()->Unit(benchmark::kMillisecond);

// A change socket opened with plain calls: the upgrade, then masked frames.
class RawChangeSocket {
 public:
  explicit RawChangeSocket(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<uint16_t>(port));
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) return;
    const std::string upgrade = std::string("GET /ws?token=") + kKey +
                                " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n"
                                "Sec-WebSocket-Version: 13\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n";
    ::send(fd_, upgrade.data(), upgrade.size(), MSG_NOSIGNAL);
    std::string head;
    char c;
    while (head.find("\r\n\r\n") == std::string::npos && ::recv(fd_, &c, 1, 0) == 1) head += c;
    open_ = head.rfind("HTTP/1.1 101", 0) == 0;
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
  }
  ~RawChangeSocket() { ::close(fd_); }
  bool open() const { return open_; }

  // Pings for up to ms, reading what comes back or not; false once the
  // server has closed the socket.
  bool pingFor(int ms, bool read, double* sentMb) {
    std::string frame = "\x89\xfd";
    frame.append("\x12\x34\x56\x78", 4);
    frame.append(125, 'p');
    std::string burst;
    for (int i = 0; i < 256; ++i) burst += frame;
    size_t offset = 0;  // into burst: whole frames only, however the bytes are cut
    const Clock::time_point start = Clock::now();
    while (msSince(start) < ms) {
      pollfd p{.fd = fd_, .events = static_cast<short>(POLLOUT | (read ? POLLIN : 0)), .revents = 0};
      ::poll(&p, 1, 10);
      if ((p.revents & POLLIN) != 0) {
        char chunk[65536];
        const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n == 0 || (n < 0 && errno != EAGAIN)) return false;
      }
      if ((p.revents & (POLLERR | POLLHUP)) != 0) return false;
      if ((p.revents & POLLOUT) != 0) {
        const ssize_t n = ::send(fd_, burst.data() + offset, burst.size() - offset, MSG_NOSIGNAL);
        if (n < 0 && errno != EAGAIN) return false;
        if (n > 0) {
          *sentMb += static_cast<double>(n) / (1024 * 1024);
          offset = (offset + static_cast<size_t>(n)) % burst.size();
        }
      }
      if (!read) {
        // Not reading: only the end of the socket is looked for.
        char probe;
        const ssize_t n = ::recv(fd_, &probe, 1, MSG_PEEK);
        if (n == 0 || (n < 0 && errno != EAGAIN)) return false;
      }
    }
    return true;
  }

 private:
  int fd_ = -1;
  bool open_ = false;
};

void BM_ServerMemoryWithPingingClient(benchmark::State& state) {
  const bool read = state.range(0) != 0;
  for (auto _ : state) {
    lanbench::ServerProcess server;
    RawChangeSocket socket(server.port());
    if (!server.ready() || !socket.open()) {
      state.SkipWithError("no change socket");
      return;
    }
    const double before = server.memoryMb("VmRSS");
    double sentMb = 0;
    const Clock::time_point start = Clock::now();
    const bool kept = socket.pingFor(5000, read, &sentMb);
    state.counters["dropped_after_ms"] = kept ? 0 : msSince(start);
    state.counters["dropped"] = kept ? 0 : 1;
    state.counters["rss_before_mb"] = before;
    state.counters["rss_peak_mb"] = server.memoryMb("VmHWM");
    state.counters["pings_sent_mb"] = sentMb;
  }
}
BENCHMARK(BM_ServerMemoryWithPingingClient)->Arg(1)->Arg(0)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The LAN API over a generated shop's 2,000 sales.
class ShopApi {
 public:
  ShopApi() {
    sorvanta::testing::useApplicationBoxes();
    shopdata::ShopOptions options;
    options.sales = 2000;
    options.products = 2000;
    options.customers = 2000;
    shopdata::writeShop(dir_.path().toStdString(), options);
    engine_.init(dir_.path().toStdString() + "/Sorvanta/database/vorn");
    api_ = std::make_unique<sorvanta::LanApi>(kKey, [this](const std::string& name) {
      return engine_.isOpen(name) ? engine_.box(name) : engine_.openBox(name);
    });
  }
  sorvanta::HttpResponse query(const std::string& body) {
    const std::string head = std::string("POST /api/sales?action=query HTTP/1.1\r\nAuthorization: Bearer ") + kKey +
                             "\r\n\r\n";
    sorvanta::HttpRequest request = sorvanta::parseRequestHead(head, {}).request;
    request.body = body;
    return api_->handle(request).response;
  }

 private:
  QTemporaryDir dir_{lanbench::benchFolder()};
  vorn::Vorn engine_;
  std::unique_ptr<sorvanta::LanApi> api_;
};

std::string repeat(const std::string& item, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += (i ? "," : "") + item;
  return out;
}

// The heaviest query within every bound that still selects most sales, so
// that no condition or search ends a sale's test early: 15 conditions
// comparing fields of every kind (lists and maps by their text forms),
// one with the rest of the 1,000 values, and 4 searches over 8 fields
// each, found only in the last one; sorted, cut to `limit` when given.
std::string heaviestQuery(const char* limit) {
  // Fields every sale holds, so that the ordered conditions hold too.
  const char* fields[] = {"items", "payments", "total", "subtotal", "createdAt", "updatedAt",
                          "saleNumber", "userName", "posName", "storeId", "id", "taxTotal",
                          "discountTotal", "amountReceived", "change", "shiftId"};
  std::vector<std::string> conditions;
  for (int i = 0; i < 15; ++i) {
    // Half by equality with a list and a map, half ordered against a text
    // (lists, maps and numbers then compare by their text forms).
    conditions.push_back(std::string(R"({"field":")") + fields[i % 16] +
                         (i % 2 == 0 ? R"(","isNotEqualTo":[0,"x",{"a":1}]})" : R"(","isGreaterThanOrEqualTo":""})"));
  }
  conditions.push_back(R"({"field":"total","whereNotIn":[)" + repeat("-1", 900) + "]}");
  std::string searchFields;
  for (int i = 0; i < 7; ++i) searchFields += std::string("\"") + fields[i] + "\",";
  searchFields += R"("status")";
  std::string searches;
  const char* needles[] = {"paid", "aid", "pai", "ai"};  // of the status "paid"
  for (int i = 0; i < 4; ++i)
    searches += (i ? "," : "") + std::string(R"({"fields":[)") + searchFields + R"(],"query":")" + needles[i] + "\"}";
  std::string conditionList;
  for (size_t i = 0; i < conditions.size(); ++i) conditionList += (i ? "," : "") + conditions[i];
  return R"({"conditions":[)" + conditionList + R"(],"contains":[)" + searches +
         R"(],"orderBy":"total","descending":true)" + (limit ? std::string(",\"limit\":") + limit : "") + "}";
}

void BM_QueryOverShopSales(benchmark::State& state) {
  static ShopApi api;
  const std::string bodies[] = {
      R"({"conditions":[{"field":"status","isEqualTo":"paid"}]})",
      heaviestQuery(nullptr),
      heaviestQuery("100"),
      R"({"contains":[{"fields":[)" + repeat(R"("saleNumber")", 10000) + R"(],"query":"zz"}]})",
  };
  const std::string& body = bodies[state.range(0)];
  sorvanta::HttpResponse r;
  std::string json;
  for (auto _ : state) {
    r = api.query(body);
    json = sorvanta::wholeBody(r);  // the reply is made as it is sent
  }
  state.counters["status"] = r.status;
  state.counters["selected"] = r.status == 200 ? static_cast<double>(sorvanta::decodeJson(json).asList().size()) : 0;
}
BENCHMARK(BM_QueryOverShopSales)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// One customer whose eight texts hold 500 KB each (stored before the server
// refused records over 1 MiB, or written on the server PC itself), searched
// with queries within every bound: 0 a text found nowhere, of one letter
// (the peer: one pass over the texts); 1 four searches of 4,096 bytes over
// the eight texts, each all but matching at every place of them (a run of
// "a" ending in "b", over texts of "a"): a search that compares the query
// at every place costs the texts' length times the query's.
void BM_SearchOverOneLargeRecord(benchmark::State& state) {
  sorvanta::testing::useApplicationBoxes();
  QTemporaryDir dir(lanbench::benchFolder());
  vorn::Vorn engine;
  engine.init(dir.path().toStdString());
  sorvanta::LanApi api(kKey, [&engine](const std::string& name) {
    return engine.isOpen(name) ? engine.box(name) : engine.openBox(name);
  });
  sorvanta::Customer big{.id = "c1", .storeId = "s", .name = std::string(500'000, 'a')};
  for (auto* text : {&big.email, &big.phone, &big.address, &big.city, &big.state, &big.country, &big.notes}) {
    *text = std::string(500'000, 'a');
  }
  engine.openBox("customers")->put("c1", big.toJson());
  const std::string fields = R"(["name","email","phone","address","city","state","country","notes"])";
  const std::string needle = state.range(0) == 0 ? "z" : std::string(4095, 'a') + "b";
  const std::string body = R"({"contains":[)" +
                           repeat(R"({"fields":)" + fields + R"(,"query":")" + needle + "\"}", 4) + "]}";
  const std::string head = std::string("POST /api/customers?action=query HTTP/1.1\r\nAuthorization: Bearer ") +
                           kKey + "\r\n\r\n";
  sorvanta::HttpRequest request = sorvanta::parseRequestHead(head, {}).request;
  request.body = body;
  std::string json;
  for (auto _ : state) json = sorvanta::wholeBody(api.handle(request).response);
  state.counters["selected"] = static_cast<double>(sorvanta::decodeJson(json).asList().size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 8 * 500'000);
}
BENCHMARK(BM_SearchOverOneLargeRecord)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A plain blocking connection to the server for one request: its reply's
// status line and how long the whole reply took.
struct TimedReply {
  std::string statusLine;
  double ms = 0;
  size_t bytes = 0;
};

TimedReply exchange(int port, const std::string& request) {
  TimedReply out;
  const Clock::time_point start = Clock::now();
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in server{};
  server.sin_family = AF_INET;
  server.sin_port = htons(static_cast<uint16_t>(port));
  server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0) {
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string in;
    char chunk[65536];
    ssize_t n = 0;
    while ((n = ::recv(fd, chunk, sizeof chunk, 0)) > 0) in.append(chunk, static_cast<size_t>(n));
    out.statusLine = in.substr(0, in.find("\r\n"));
    out.bytes = in.size();
  }
  ::close(fd);
  out.ms = msSince(start);
  return out;
}

// One GET of a box of 20 records of 4 MB each (written on the server PC),
// read at once by a client, while another client pings: 0 the box's count
// (the peer), 1 every value. Counters: the server's memory of its own
// (resident, not mapped from files: the box file's pages that a read maps
// count in its resident memory, not in this) before and at its highest,
// sampled every 2 ms during the reply, and its peak resident memory with
// the mapped file (MB); the ping's time (ms); the reply's megabytes.
void BM_WholeBoxReply(benchmark::State& state) {
  for (auto _ : state) {
    lanbench::ServerProcess server;
    if (!server.ready()) {
      state.SkipWithError("the server did not start");
      return;
    }
    for (int i = 0; i < 20; ++i) {
      std::string key = "r";
      key += std::to_string(100 + i);
      if (!server.command("put customers " + key + R"( {"id":")" + key + R"(","note":")" +
                          std::string(4'000'000, static_cast<char>('a' + i)) + "\"}")) {
        state.SkipWithError("the box was not filled");
        return;
      }
    }
    const double before = server.memoryMb("RssAnon");
    const std::string auth = std::string("Authorization: Bearer ") + kKey + "\r\nConnection: close\r\n\r\n";
    const std::string target = state.range(0) == 0 ? "/api/customers?action=count" : "/api/customers";
    TimedReply reply;
    TimedReply ping;
    std::atomic<bool> done{false};
    std::thread reader([&] {
      reply = exchange(server.port(), "GET " + target + " HTTP/1.1\r\n" + auth);
      done = true;
    });
    std::thread pinger([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ping = exchange(server.port(), "GET /ping HTTP/1.1\r\n" + auth);
    });
    double highest = before;
    while (!done) {
      highest = std::max(highest, server.memoryMb("RssAnon"));
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    reader.join();
    pinger.join();
    state.counters["anon_before_mb"] = before;
    state.counters["anon_highest_mb"] = highest;
    state.counters["rss_peak_mb"] = server.memoryMb("VmHWM");
    state.counters["ping_ms"] = ping.ms;
    state.counters["ping_ok"] = ping.statusLine == "HTTP/1.1 200 OK" ? 1 : 0;
    state.counters["reply_ok"] = reply.statusLine == "HTTP/1.1 200 OK" ? 1 : 0;
    state.counters["reply_mb"] = static_cast<double>(reply.bytes) / (1024 * 1024);
  }
}
BENCHMARK(BM_WholeBoxReply)->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_RequestHeadByteAtATime(benchmark::State& state) {
  std::string head = std::string("GET /api/items HTTP/1.1\r\nAuthorization: Bearer ") + kKey + "\r\n";
  while (head.size() < 8 * 1024) head += "X-Filler: " + std::string(60, 'f') + "\r\n";
  head += "\r\n";
  const sorvanta::HttpLimits limits;
  for (auto _ : state) {
    sorvanta::RequestHead result;
    sorvanta::RequestHeadReader reader(limits);
    for (size_t n = 1; n <= head.size() && result.outcome == sorvanta::RequestHead::Outcome::kIncomplete; ++n) {
      const std::string_view received = std::string_view(head).substr(0, n);
      result = state.range(0) == 0 ? reader.read(received) : sorvanta::parseRequestHead(received, limits);
    }
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * head.size()));
}
BENCHMARK(BM_RequestHeadByteAtATime)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
