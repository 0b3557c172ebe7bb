// Reports on a LAN client: the server computes the figures of a range over
// its own boxes in one request, and they are the figures this PC computes
// from the same records; from a server that does not compute them, the
// client reads the range's sales in one query and the products' costs in
// one more. Signing in on a client reads no report: the reports page loads
// when it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/journey/journey_fixtures.h"
#include "data/json_codec.h"
#include "data/remote_store.h"
#include "data/server_reads.h"
#include "lan/lan_client.h"
#include "lan/lan_server.h"
#include "lan/lan_loopback.h"
#include "report_fixture.h"
#include "reports/report_load.h"
#include "reports/report_server.h"
#include "reports/reports_controller.h"
#include "shop_day/shop_pc.h"

namespace sorvanta {
namespace {

using testing::awaitTask;
using testing::localAt;

constexpr char kKey[] = "0123456789abcdef0123456789abcdef";

// The LAN client as the data layer reaches it, naming each request it
// sends; `olderServer` answers server reads as a server that knows none.
class CountedRemote : public RemoteStore {
 public:
  explicit CountedRemote(LanClient& client) : client_(client) {}
  std::vector<std::string> requests;
  bool olderServer = false;

  QCoro::Task<std::vector<vorn::Map>> getAll(std::string box) override {
    requests.push_back("getAll " + box);
    return client_.getAll(std::move(box));
  }
  QCoro::Task<std::optional<vorn::Map>> get(std::string box, std::string key) override {
    requests.push_back("get " + box);
    return client_.get(std::move(box), std::move(key));
  }
  QCoro::Task<> put(std::string box, std::string key, vorn::Map value) override {
    requests.push_back("put " + box);
    return client_.put(std::move(box), std::move(key), std::move(value));
  }
  QCoro::Task<> remove(std::string box, std::string key) override {
    requests.push_back("delete " + box);
    return client_.remove(std::move(box), std::move(key));
  }
  QCoro::Task<int64_t> count(std::string box) override {
    requests.push_back("count " + box);
    return client_.count(std::move(box));
  }
  QCoro::Task<std::vector<vorn::Map>> paginate(std::string box, int64_t limit) override {
    requests.push_back("paginate " + box);
    return client_.paginate(std::move(box), limit);
  }
  QCoro::Task<std::vector<vorn::Map>> query(std::string box, vorn::Map body) override {
    requests.push_back("query " + box);
    return client_.query(std::move(box), std::move(body));
  }
  QCoro::Task<std::optional<vorn::Map>> serverRead(std::string box, std::string action,
                                                   vorn::Map body) override {
    if (olderServer) return noRead();
    requests.push_back("serverRead " + box + " " + action);
    return client_.serverRead(std::move(box), std::move(action), std::move(body));
  }
  QCoro::Task<> write(std::vector<RecordWrite> writes) override {
    requests.push_back("write");
    return client_.write(std::move(writes));
  }

 private:
  static QCoro::Task<std::optional<vorn::Map>> noRead() { co_return std::nullopt; }
  LanClient& client_;
};

// This PC's boxes served by a LAN server in this process on 127.0.0.1,
// and the data layer switched to client mode against it: a report then
// reads what it would read locally, through the LAN.
class ReportLanTest : public testing::ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    registerReportServerRead();
    LanServer::Options options;
    options.address = QHostAddress::LocalHost;
    options.pingIntervalMs = 0;
    server_.setOptions(options);
    server_.setBoxOpener(&OfflineDB::box);
    const int port = server_.start(0, kKey);
    ASSERT_GT(port, 0);
    client_.configure("127.0.0.1", port, kKey);
  }
  void TearDown() override {
    LanService::setConfig(LanConfig{.mode = LanMode::standalone});
    OfflineDB::setRemote(nullptr);
    server_.stop();
    ReportFixture::TearDown();
  }

  void useClientMode() {
    OfflineDB::setRemote(&remote_);
    LanService::setConfig(LanConfig{.mode = LanMode::client, .serverIp = "127.0.0.1"});
  }

  ReportFigures figuresOf(ReportDays range, std::shared_ptr<KnownCosts> known = nullptr) {
    return awaitTask(loadReportFigures(dataReportRecords(), range, known, nowInstant(), 2));
  }
  static ReportDays dec(unsigned first, unsigned last) {
    using namespace std::chrono;
    return {local_days(year(2026) / 12 / first), local_days(year(2026) / 12 / last) + days(1)};
  }

  // Sales of several days: paid ones in two methods, a weighed line, a
  // product no longer stored, a line typed in, a sale refunded in full, and
  // a sale of the 14th refunded in part on the 16th.
  void saveShop() {
    const Item rice = saveProduct("Rice", 3);
    const Item soap = saveProduct("Soap", 1.25);
    const Item cheese = saveProduct("Cheese", 5);
    const Item gone = saveProduct("Gone", 2);
    awaitTask(ItemRepository::remove(gone.id));
    const Sale older = saveSale(localAt(2026, 12, 14, 10), 30, {{rice.id, "Rice", 5, 2}, {soap.id, "Soap", 10, 2}},
                                {{"Cash", 30}}, SaleStatus::partialRefunded);
    saveRefund(localAt(2026, 12, 16, 11), older, 10, {{soap.id, "Soap", 10, 1}});
    saveSale(localAt(2026, 12, 15, 9), 12.5, {{gone.id, "Gone", 12.5, 1}}, {{"Card", 12.5, "card"}});
    saveSale(localAt(2026, 12, 16, 9), 9.25, {{cheese.id, "Cheese (1.235 kg)", 1.235 * 7.49, 1, 1.235}},
             {{"Cash", 9.25}});
    saveSale(localAt(2026, 12, 16, 10), 20, {{rice.id, "Rice", 5, 3}, {"", "Typed in", 5, 1}},
             {{"Cash", 5}, {"Card", 15, "card"}});
    saveSale(localAt(2026, 12, 16, 12), 50, {{soap.id, "Soap", 10, 5}}, {{"Cash", 50}},
             SaleStatus::refunded);
  }

  LanServer server_;
  LanClient client_;
  CountedRemote remote_{client_};
};

TEST_F(ReportLanTest, AClientsReportIsTheServersFiguresInOneRequest) {
  saveShop();
  const ReportDays ranges[] = {dec(16, 16), dec(14, 16), dec(14, 14), dec(1, 31), dec(20, 20)};
  std::vector<ReportFigures> local;
  for (const ReportDays& range : ranges) local.push_back(figuresOf(range));
  ASSERT_EQ(local[1].salesCount, 5);

  useClientMode();
  for (size_t i = 0; i < std::size(ranges); ++i) {
    remote_.requests.clear();
    const ReportFigures remote = figuresOf(ranges[i]);
    EXPECT_EQ(remote_.requests, std::vector<std::string>{"serverRead sales report"}) << i;
    EXPECT_EQ(remote.totalRevenue, local[i].totalRevenue) << i;
    EXPECT_EQ(remote.salesCount, local[i].salesCount) << i;
    EXPECT_EQ(remote.averageSale, local[i].averageSale) << i;
    EXPECT_EQ(remote.estimatedProfit, local[i].estimatedProfit) << i;
    EXPECT_EQ(remote.topProducts, local[i].topProducts) << i;
    EXPECT_EQ(remote.salesByPayment, local[i].salesByPayment) << i;
  }

  // From a server that does not compute them: the sales in one query, the
  // costs in one more, a refund record read apart for the sale refunded
  // in a range that has ended; the same figures.
  remote_.olderServer = true;
  remote_.requests.clear();
  const ReportFigures read = figuresOf(dec(14, 14));
  EXPECT_EQ(remote_.requests, (std::vector<std::string>{"query sales", "query sales", "query items"}));
  EXPECT_EQ(read.estimatedProfit, local[2].estimatedProfit);
  EXPECT_EQ(read.totalRevenue, local[2].totalRevenue);
  remote_.requests.clear();
  const ReportFigures week = figuresOf(dec(14, 16));
  EXPECT_EQ(remote_.requests, (std::vector<std::string>{"query sales", "query items"}));
  EXPECT_EQ(week.estimatedProfit, local[1].estimatedProfit);
  EXPECT_EQ(week.topProducts, local[1].topProducts);
  EXPECT_EQ(week.salesByPayment, local[1].salesByPayment);
}

TEST_F(ReportLanTest, TheServerRefusesARequestItCannotRead) {
  const BoxOpener opener = &OfflineDB::box;
  const ServerRead* read = findServerRead("sales", kReportServerRead);
  ASSERT_NE(read, nullptr);
  const vorn::Map refused[] = {
      vorn::Map{{"start", "2026-12-16"}, {"end", "2026-12-16"}, {"decimals", 2}},  // no day
      vorn::Map{{"start", "2026-12-17"}, {"end", "2026-12-16"}, {"decimals", 2}},
      vorn::Map{{"start", "2026-02-30"}, {"end", "2026-03-01"}, {"decimals", 2}},
      vorn::Map{{"start", "16/12/2026"}, {"end", "2026-12-17"}, {"decimals", 2}},
      vorn::Map{{"start", "2026-12-16"}, {"end", "2026-12-17"}, {"decimals", 7}},
      vorn::Map{{"start", "2026-12-16"}, {"end", "2026-12-17"}, {"decimals", 2.5}},
      vorn::Map{{"end", "2026-12-17"}, {"decimals", 2}},
  };
  for (const vorn::Map& body : refused) {
    EXPECT_THROW((*read)(body, opener), ServerReadRefused) << encodeJson(body);
  }
  // Over the LAN: 400, and the client's request fails.
  useClientMode();
  EXPECT_THROW(awaitTask(OfflineDB::serverRead("sales", "report", refused[1])), LanClientError);
  // A read that nothing registered is an unknown action to the server.
  EXPECT_FALSE(awaitTask(OfflineDB::serverRead("sales", "nothing", vorn::Map{})).has_value());
  EXPECT_FALSE(awaitTask(OfflineDB::serverRead("items", "report", vorn::Map{})).has_value());
}

TEST_F(ReportLanTest, SigningInOnAClientReadsNoReport) {
  saveShop();
  awaitTask(testing::saveStoreAndOwner());
  const ReportFigures today = figuresOf(dec(16, 16));
  testing::ShopPc pc;
  useClientMode();
  // The owner lands on the dashboard, which reads today's sales and the
  // products it shows; no report and no product's cost is read.
  ASSERT_TRUE(awaitTask(pc.signIn(QStringLiteral("1234"), "")));
  DashboardController& dashboard = pc.registry.get<DashboardController>();
  ASSERT_TRUE(testing::runLoopUntil([&] { return !dashboard.loading(); }));
  EXPECT_FALSE(remote_.requests.empty());
  for (const std::string& request : remote_.requests) {
    EXPECT_NE(request, "serverRead sales report");
    EXPECT_NE(request, "query items");
    EXPECT_NE(request, "get items");
  }
  ReportsController& reports = pc.registry.get<ReportsController>();
  EXPECT_FALSE(reports.loading());
  EXPECT_FALSE(reports.hasData());

  // Shown, the reports page loads today's figures in one request.
  remote_.requests.clear();
  pc.shell->navigateTo(9);
  ASSERT_TRUE(testing::runLoopUntil([&] { return !reports.loading(); }));
  EXPECT_EQ(remote_.requests, std::vector<std::string>{"serverRead sales report"});
  EXPECT_EQ(reports.salesCount(), today.salesCount);
  EXPECT_EQ(reports.totalRevenue(), today.totalRevenue);
}

}  // namespace
}  // namespace sorvanta
