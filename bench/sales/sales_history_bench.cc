// The sales history's lists to the first rows shown, on realistic shop data
// (bench/shop) of 100,000 and 500,000 sales: what the page asks of the data
// layer (dataSalesRecords().history) beside SQLite answering the same in
// the same run, every row made a Sale on both sides.
//
// SQLite holds the sales as bench/shop/sales_sqlite.h lays them out, with
// an index on each field asked (createdAt; userId with createdAt; status
// with createdAt; saleNumber; userName).
// Rows: a search for "2" (nearly every sale matches: its first page of 50),
// a search for one sale's number, a search for a cashier's name in lower
// case (first page), a cashier's newest 100, and the partly refunded sales
// (first page).
//
// Run from a Release build; the shops are written under $STORE_BENCH_DIR
// (default /var/tmp) and removed at the end; SHOP_SALES="100000,500000"
// picks the sizes.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/app_boxes.h"
#include "data/await_task.h"
#include "data/offline_db.h"
#include "data/storage_service.h"
#include "sales/sales_records.h"
#include "sales_sqlite.h"
#include "shop_data.h"
#include "store/vorn.h"

namespace {

using namespace sorvanta;
using sorvanta::testing::awaitTask;
namespace fs = std::filesystem;

constexpr int64_t kFirstRows = 50;

struct Shop {
  int64_t sales = 0;
  std::string documents;
  shopdata::ShopSummary summary;
  std::string cashierName;  // lower case, as typed
  sqlite3* db = nullptr;
};
std::string g_base;
std::map<int64_t, Shop> g_shops;
const Shop* g_open = nullptr;

using bench::sqliteSales;

void openShop(const Shop& shop) {
  if (g_open == &shop) return;
  vorn::Vorn::instance().close();
  StorageService::resetForTesting();
  StorageService::setDocumentsFolder(QString::fromStdString(shop.documents));
  awaitTask(OfflineDB::init());
  g_open = &shop;
}

Shop& shopOf(int64_t sales) {
  Shop& shop = g_shops[sales];
  if (shop.sales != 0) return shop;
  shop.sales = sales;
  shop.documents = g_base + "/shop-" + std::to_string(sales);
  shopdata::ShopOptions options;
  options.sales = sales;
  shop.summary = shopdata::writeShop(shop.documents, options);
  openShop(shop);
  shop.db = bench::sqliteSalesOf(shop.documents + "/sales.db");
  shop.cashierName = "davi";
  return shop;
}

// One case: the history query, and SQLite's statement with its arguments.
struct Case {
  const char* name;
  std::function<HistoryQuery(const Shop&)> query;
  const char* sql;
  std::function<std::vector<std::string>(const Shop&)> args;
  int64_t rows;
};

std::vector<Case> cases() {
  return {
      {"search \"2\"", [](const Shop&) { return HistoryQuery{.text = "2"}; },
       "SELECT data FROM sales WHERE saleNumber LIKE ?1 OR userName LIKE ?1"
       " ORDER BY createdAt DESC LIMIT 50",
       [](const Shop&) { return std::vector<std::string>{"%2%"}; }, kFirstRows},
      {"search a sale number",
       [](const Shop& s) { return HistoryQuery{.text = s.summary.middleSaleNumber}; },
       "SELECT data FROM sales WHERE saleNumber LIKE ?1 OR userName LIKE ?1"
       " ORDER BY createdAt DESC LIMIT 50",
       [](const Shop& s) { return std::vector<std::string>{"%" + s.summary.middleSaleNumber + "%"}; },
       kFirstRows},
      {"search a cashier's name", [](const Shop& s) { return HistoryQuery{.text = s.cashierName}; },
       "SELECT data FROM sales WHERE saleNumber LIKE ?1 OR userName LIKE ?1"
       " ORDER BY createdAt DESC LIMIT 50",
       [](const Shop& s) { return std::vector<std::string>{"%" + s.cashierName + "%"}; }, kFirstRows},
      {"a cashier's newest 100",
       [](const Shop& s) { return HistoryQuery{.userId = s.summary.cashierIds.at(1)}; },
       "SELECT data FROM sales WHERE userId = ?1 ORDER BY createdAt DESC LIMIT 100",
       [](const Shop& s) { return std::vector<std::string>{s.summary.cashierIds.at(1)}; }, 100},
      {"status partialRefunded",
       [](const Shop&) { return HistoryQuery{.status = SaleStatus::partialRefunded}; },
       "SELECT data FROM sales WHERE status = ?1 ORDER BY createdAt DESC LIMIT 50",
       [](const Shop&) { return std::vector<std::string>{"partialRefunded"}; }, kFirstRows},
  };
}

void registerAll() {
  std::vector<int64_t> sizes = {100000, 500000};
  if (const char* env = std::getenv("SHOP_SALES"); env && *env) {
    sizes.clear();
    std::stringstream list(env);
    for (std::string n; std::getline(list, n, ',');) sizes.push_back(std::stoll(n));
  }
  const SalesRecords records = dataSalesRecords();
  for (const int64_t n : sizes) {
    for (const Case& c : cases()) {
      const std::string label = std::string(c.name) + "/" + std::to_string(n);
      benchmark::RegisterBenchmark(("box " + label).c_str(), [n, c, records](benchmark::State& state) {
        Shop& shop = shopOf(n);
        openShop(shop);
        const HistoryQuery q = c.query(shop);
        size_t rows = awaitTask(records.history(q, 0, c.rows)).size();  // indexes made
        for (auto _ : state) {
          std::vector<Sale> page = awaitTask(records.history(q, 0, c.rows));
          rows = page.size();
          benchmark::DoNotOptimize(page);
        }
        state.counters["rows"] = static_cast<double>(rows);
      })->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark(("sqlite " + label).c_str(), [n, c](benchmark::State& state) {
        Shop& shop = shopOf(n);
        const std::vector<std::string> args = c.args(shop);
        size_t rows = 0;
        for (auto _ : state) {
          std::vector<Sale> page = sqliteSales(shop.db, c.sql, args);
          rows = page.size();
          benchmark::DoNotOptimize(page);
        }
        state.counters["rows"] = static_cast<double>(rows);
      })->Unit(benchmark::kMicrosecond);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  testing::ensureApplication();
  testing::useApplicationBoxes();
  benchmark::Initialize(&argc, argv);
  const char* base = std::getenv("STORE_BENCH_DIR");
  std::string pattern = std::string(base && *base ? base : "/var/tmp") + "/sales-bench-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  g_base = pattern;
  registerAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (auto& [n, shop] : g_shops) sqlite3_close(shop.db);
  vorn::Vorn::instance().close();
  std::error_code ignored;
  fs::remove_all(g_base, ignored);
  return 0;
}
