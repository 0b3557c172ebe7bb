// Reports on a LAN client beside the same reports made locally, in the
// same run: a shop of LAN_BENCH_SALES sales (default 100,000; bench/shop)
// served by a LAN server in a process of its own on 127.0.0.1
// (report_server_process, which computes reports for its clients as the
// application in server mode does), and an identical copy of the shop
// open in this process. Each iteration loads the report of one period as
// the reports page does (reports/report_load.h), first on the copy
// (standalone mode), then through the server (client mode), and counts
// the requests the client sent. Periods: the day of the newest sale, its
// month up to that day (the page's "this month") and the 365 days up to
// it. Both sides give the same figures, or the row fails.
//
// Counters: local_ms and client_ms (medians of the iterations), bound_ms
// (2 x local + 50 ms for the day and the month, 2 x local for the year)
// and requests per report. The table at the end holds the same.
//
// The shops are written under $STORE_BENCH_DIR (default /var/tmp) and
// removed at the end. Run from a Release build.
#include <benchmark/benchmark.h>

#include <QProcess>
#include <QTcpServer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/app_boxes.h"
#include "data/await_task.h"
#include "data/iso8601.h"
#include "data/offline_db.h"
#include "data/storage_service.h"
#include "lan/lan_client.h"
#include "lan/lan_service.h"
#include "lan_bench_support.h"
#include "reports/report_load.h"
#include "shop_data.h"
#include "store/vorn.h"

namespace {

using namespace sorvanta;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// The LAN client as the data layer reaches it, counting its requests.
class CountedRemote : public RemoteStore {
 public:
  explicit CountedRemote(LanClient& client) : client_(client) {}
  int64_t requests = 0;

  QCoro::Task<std::vector<vorn::Map>> getAll(std::string box) override {
    ++requests;
    return client_.getAll(std::move(box));
  }
  QCoro::Task<std::optional<vorn::Map>> get(std::string box, std::string key) override {
    ++requests;
    return client_.get(std::move(box), std::move(key));
  }
  QCoro::Task<> put(std::string box, std::string key, vorn::Map value) override {
    ++requests;
    return client_.put(std::move(box), std::move(key), std::move(value));
  }
  QCoro::Task<> remove(std::string box, std::string key) override {
    ++requests;
    return client_.remove(std::move(box), std::move(key));
  }
  QCoro::Task<int64_t> count(std::string box) override {
    ++requests;
    return client_.count(std::move(box));
  }
  QCoro::Task<std::vector<vorn::Map>> paginate(std::string box, int64_t limit) override {
    ++requests;
    return client_.paginate(std::move(box), limit);
  }
  QCoro::Task<std::vector<vorn::Map>> query(std::string box, vorn::Map body) override {
    ++requests;
    return client_.query(std::move(box), std::move(body));
  }
  QCoro::Task<std::optional<vorn::Map>> serverRead(std::string box, std::string action,
                                                   vorn::Map body) override {
    ++requests;
    return client_.serverRead(std::move(box), std::move(action), std::move(body));
  }
  QCoro::Task<> write(std::vector<RecordWrite> writes) override {
    ++requests;
    return client_.write(std::move(writes));
  }

 private:
  LanClient& client_;
};

struct Setup {
  std::string base;
  shopdata::ShopSummary summary;
  std::unique_ptr<QProcess> server;
  LanClient client;
  std::unique_ptr<CountedRemote> remote;
  std::chrono::local_days lastDay{};
  bool ready = false;
};

Setup& setup() {
  static Setup s;
  return s;
}

struct Row {
  double local = 0, client = 0, bound = 0;
  int64_t requests = 0, sales = 0;
};
std::vector<std::string> g_order;
std::map<std::string, Row> g_rows;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

bool sameFigures(const ReportFigures& a, const ReportFigures& b) {
  return a.totalRevenue == b.totalRevenue && a.salesCount == b.salesCount &&
         a.averageSale == b.averageSale && a.estimatedProfit == b.estimatedProfit &&
         a.topProducts == b.topProducts && a.salesByPayment == b.salesByPayment;
}

void prepare() {
  Setup& s = setup();
  if (s.ready) return;
  lanbench::ensureApplication();
  testing::useApplicationBoxes();
  const char* dir = std::getenv("STORE_BENCH_DIR");
  std::string pattern = std::string(dir && *dir ? dir : "/var/tmp") + "/report-lan-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  s.base = pattern;
  shopdata::ShopOptions options;
  if (const char* n = std::getenv("LAN_BENCH_SALES")) options.sales = std::atoll(n);
  s.summary = shopdata::writeShop(s.base + "/server", options);
  fs::copy(s.base + "/server", s.base + "/local", fs::copy_options::recursive);
  s.lastDay = calendarDayOf(*parseIso8601(s.summary.lastSaleTime));

  StorageService::setDocumentsFolder(QString::fromStdString(s.base + "/local"));
  testing::awaitTask(OfflineDB::init());

  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  const int port = probe.serverPort();
  probe.close();
  s.server = std::make_unique<QProcess>();
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_LOGGING_RULES", "sorvanta.lan.requests.debug=false");
  s.server->setProcessEnvironment(environment);
  s.server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  s.server->start(QStringLiteral(LAN_SERVER_PROCESS),
                  {QString::fromStdString(s.base + "/server"), QString::number(port), lanbench::kKey});
  std::string out;
  if (!lanbench::waitUntil([&] {
        out += s.server->readAllStandardOutput().toStdString();
        return out.find("READY") != std::string::npos;
      }, 60000)) {
    throw std::runtime_error("the server did not start");
  }
  LanClient::Options quiet;
  quiet.requestTimeoutMs = 120'000;
  s.client.setOptions(quiet);
  s.client.configure("127.0.0.1", port, lanbench::kKey);
  s.remote = std::make_unique<CountedRemote>(s.client);
  OfflineDB::setRemote(s.remote.get());
  s.ready = true;
}

void useMode(LanMode mode) {
  LanService::setConfig(LanConfig{.mode = mode, .serverIp = "127.0.0.1"});
}

ReportFigures load(ReportDays range) {
  return testing::awaitTask(loadReportFigures(dataReportRecords(), range, nullptr, now(), 2));
}

void BM_Report(benchmark::State& state, const char* row, int period) {
  prepare();
  Setup& s = setup();
  using std::chrono::days;
  const std::chrono::year_month_day last(s.lastDay);
  const ReportDays range =
      period == 0   ? ReportDays{s.lastDay, s.lastDay + days(1)}
      : period == 1 ? ReportDays{std::chrono::local_days(last.year() / last.month() / 1), s.lastDay + days(1)}
                    : ReportDays{s.lastDay - days(364), s.lastDay + days(1)};
  // Once untimed on each side: the first read of a process makes its
  // indexes.
  useMode(LanMode::standalone);
  ReportFigures local = load(range);
  useMode(LanMode::client);
  ReportFigures remote = load(range);
  std::vector<double> localMs, clientMs;
  int64_t requests = 0;
  for (auto _ : state) {
    useMode(LanMode::standalone);
    auto start = Clock::now();
    local = load(range);
    localMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    useMode(LanMode::client);
    const int64_t before = s.remote->requests;
    start = Clock::now();
    remote = load(range);
    clientMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    requests = s.remote->requests - before;
  }
  useMode(LanMode::standalone);
  if (!sameFigures(local, remote)) state.SkipWithError("the client's figures differ from the local ones");
  Row& r = g_rows[row];
  if (r.sales == 0) g_order.push_back(row);
  r.local = median(localMs);
  r.client = median(clientMs);
  r.bound = period == 2 ? 2 * r.local : 2 * r.local + 50;
  r.requests = requests;
  r.sales = local.salesCount;
  state.counters["local_ms"] = r.local;
  state.counters["client_ms"] = r.client;
  state.counters["bound_ms"] = r.bound;
  state.counters["requests"] = static_cast<double>(requests);
}

}  // namespace

int main(int argc, char** argv) {
  lanbench::ensureApplication();
  benchmark::Initialize(&argc, argv);
  benchmark::RegisterBenchmark("report_today", BM_Report, "today's report", 0)
      ->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("report_month", BM_Report, "this month's report", 1)
      ->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("report_year", BM_Report, "the year's report", 2)
      ->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Setup& s = setup();
  if (s.server) {
    s.server->write("quit\n");
    s.server->waitForFinished(10000);
  }
  vorn::Vorn::instance().close();
  std::error_code ignored;
  if (!s.base.empty()) fs::remove_all(s.base, ignored);
  std::printf("\n| Report (%lld sales in the shop) | Sales | Local | LAN client | Bound | Met | Requests |\n"
              "|---|---|---|---|---|---|---|\n",
              static_cast<long long>(s.summary.sales));
  for (const std::string& row : g_order) {
    const Row& r = g_rows[row];
    std::printf("| %s | %lld | %.1f ms | %.1f ms | %.1f ms | %s | %lld |\n", row.c_str(),
                static_cast<long long>(r.sales), r.local, r.client, r.bound,
                r.client <= r.bound ? "met" : "MISSED", static_cast<long long>(r.requests));
  }
  return 0;
}
