// The sales history's lists to the first rows shown, on realistic shop data
// (bench/shop) of 100,000 and 500,000 sales: what the page asks of the data
// layer (dataSalesRecords().history) beside SQLite answering the same in
// the same run, every row made a Sale on both sides.
//
// SQLite holds the sales in sales(id TEXT PRIMARY KEY, createdAt, userId,
// saleNumber, userName, status, data BLOB) with an index on each field
// asked (createdAt; userId with createdAt; status with createdAt;
// saleNumber; userName), data the sale as the box store encodes it.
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
#include "shop_data.h"
#include "store/byte_reader.h"
#include "store/type_adapters.h"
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

const vorn::AdapterRegistry& adapters() {
  static const vorn::AdapterRegistry r = vorn::AdapterRegistry::withBuiltIns();
  return r;
}

void check(sqlite3* db, int rc) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
    throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db));
}

sqlite3* sqliteOf(const Shop& shop) {
  const std::string path = shop.documents + "/sales.db";
  sqlite3* db = nullptr;
  check(db, sqlite3_open(path.c_str(), &db));
  check(db, sqlite3_exec(db,
                         "PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF;"
                         "CREATE TABLE sales(id TEXT PRIMARY KEY, createdAt TEXT, userId TEXT,"
                         " saleNumber TEXT, userName TEXT, status TEXT, data BLOB);",
                         nullptr, nullptr, nullptr));
  sqlite3_stmt* insert = nullptr;
  check(db, sqlite3_prepare_v2(db, "INSERT INTO sales VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)", -1,
                               &insert, nullptr));
  check(db, sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
  const auto box = OfflineDB::box("sales");
  const vorn::Box::Views all = box->views();
  for (auto it = all.begin(); it != all.end(); ++it) {
    const vorn::ValueView sale = *it;
    const auto text = [&](int column, const char* field) {
      const std::optional<vorn::ValueView> v = sale.find(field);
      if (!v || !v->isString()) {
        sqlite3_bind_null(insert, column);
        return;
      }
      const std::string_view t = v->text();
      sqlite3_bind_text(insert, column, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    };
    const std::string& id = it.key().asString();
    sqlite3_bind_text(insert, 1, id.data(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
    text(2, "createdAt");
    text(3, "userId");
    text(4, "saleNumber");
    text(5, "userName");
    text(6, "status");
    sqlite3_bind_blob(insert, 7, sale.data(), static_cast<int>(sale.encodedSize()), SQLITE_TRANSIENT);
    check(db, sqlite3_step(insert));
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  check(db, sqlite3_exec(db,
                         "COMMIT; CREATE INDEX byTime ON sales(createdAt);"
                         "CREATE INDEX byUser ON sales(userId, createdAt);"
                         "CREATE INDEX byStatus ON sales(status, createdAt);"
                         "CREATE INDEX byNumber ON sales(saleNumber);"
                         "CREATE INDEX byName ON sales(userName); ANALYZE;",
                         nullptr, nullptr, nullptr));
  return db;
}

std::vector<Sale> sqliteSales(sqlite3* db, const char* sql, const std::vector<std::string>& args) {
  sqlite3_stmt* s = nullptr;
  check(db, sqlite3_prepare_v2(db, sql, -1, &s, nullptr));
  for (size_t i = 0; i < args.size(); ++i)
    sqlite3_bind_text(s, static_cast<int>(i + 1), args[i].data(), static_cast<int>(args[i].size()),
                      SQLITE_STATIC);
  std::vector<Sale> out;
  while (sqlite3_step(s) == SQLITE_ROW) {
    const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(s, 0));
    vorn::ByteReader reader(bytes, static_cast<size_t>(sqlite3_column_bytes(s, 0)), adapters());
    out.push_back(Sale::fromJson(reader.read().asMap()));
  }
  sqlite3_finalize(s);
  return out;
}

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
  shop.db = sqliteOf(shop);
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
