// The first uses of the sales after a start, each in a fresh process once
// every box is open, on shops of 100,000 and 500,000 sales (bench/shop),
// beside SQLite doing the same in a fresh process of its own:
//
// - latest: the sales history's newest 100, made Sale records (SQLite:
//   the newest 100 by id, each decoded and made a Sale);
// - dashboard: DashboardController::loadDashboard on the day of the newest
//   sale (SQLite: that day's sales decoded, the count of products and the
//   newest 1,000 products decoded into Item);
// - sale: the cashier's first sale, PosController::completeSale of a cart
//   of 3 lines of the shop's products with every write synced (SQLite, WAL
//   with synchronous=FULL: the sale number looked up by its index, each
//   product read, decoded, lowered and written back, a movement per line
//   and the sale, in one transaction);
// - year, sales read: the newest sale's last 365 days read in place and
//   summed as a report sums them (bench/data/report_figures.h), each
//   product's cost taken from a map made before (SQLite: the same rows by
//   its index on createdAt, each decoded into a Sale and summed the same
//   way; and apart, the same rows read into a list of Sale records first);
// - year, month, today: the reports page's whole load of those days as it
//   stands (reports/report_load.h), beside SQLite decoding the same rows as
//   above.
//
// Each figure is the child's time for the use alone and how much its peak
// resident memory (VmHWM) rose above its resident memory before the use
// (and, of the resident memory at the end, the rise in anonymous memory
// and in mapped file pages). Three rounds (FIRST_USE_ROUNDS); in each,
// every row runs on both shops and both engines, taking turns. The table
// gives medians; FIRST_USE_ROWS=latest,dashboard,... picks rows.
//
//   cmake --build build-bench -j4 --target first_use_bench make_shop_data
//   SHOP_DOCUMENTS=<100k documents>,<500k documents> build-bench/bench/data/first_use_bench
//
// The shops come from make_shop_data (its Documents folders); without
// SHOP_DOCUMENTS they are written under $STORE_BENCH_DIR (default
// /var/tmp) and removed at the end. The SQLite database of a shop is
// written beside its Documents folder once ("first_use.sqlite") and kept.
// The first preparation opens and closes every box of the shop, so that
// its key snapshots are in the current format. The sale rows add a sale to
// both stores each run.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/core/session_controller.h"
#include "data/app_boxes.h"
#include "data/await_task.h"
#include "data/catalog_repositories.h"
#include "data/iso8601.h"
#include "data/offline_db.h"
#include "data/record_id.h"
#include "data/sales_repositories.h"
#include "data/storage_service.h"
#include "pos/pos_controller.h"
#include "pos/pos_records.h"
#include "pos/sale_builder.h"
#include "report_figures.h"
#include "reports/dashboard_controller.h"
#include "reports/report_load.h"
#include "sales_sqlite.h"
#include "child_output.h"
#include "shop_data.h"
#include "store/byte_writer.h"
#include "store/vorn.h"

namespace {

using namespace sorvanta;
using sorvanta::testing::awaitTask;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

const char* const kRows[] = {"latest", "dashboard", "sale", "year-sales", "year", "month", "today"};

const char* rowTitle(const std::string& row) {
  if (row == "latest") return "the sales history's newest 100";
  if (row == "dashboard") return "the dashboard's load";
  if (row == "sale") return "the cashier's first sale (3 lines, synced)";
  if (row == "year-sales") return "a year's report, the sales read and summed";
  if (row == "year") return "a year's report, the whole load";
  if (row == "month") return "this month's report, the whole load";
  return "today's report, the whole load";
}

long statusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  }
  return 0;
}

// ---- the child's side ------------------------------------------------

struct Measure {
  long rssBefore = 0, anonBefore = 0, fileBefore = 0;
  Clock::time_point start;
  void begin() {
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts from here
    rssBefore = statusKb("VmRSS:");
    anonBefore = statusKb("RssAnon:");
    fileBefore = statusKb("RssFile:") + statusKb("RssShmem:");
    start = Clock::now();
  }
  void end(int64_t count) const {
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%.6f %ld %lld %ld %ld\n", seconds, statusKb("VmHWM:") - rssBefore, static_cast<long long>(count),
                statusKb("RssAnon:") - anonBefore, statusKb("RssFile:") + statusKb("RssShmem:") - fileBefore);
  }
};

ReportDays daysOf(Instant from, Instant to) {
  return {calendarDayOf(from), calendarDayOf(to) + std::chrono::days(1)};
}

// The days a row reads, ending with the newest sale's.
ReportDays rowDays(const std::string& row, Instant newest) {
  if (row == "today") return daysOf(newest, newest);
  if (row == "month") {
    const std::chrono::year_month_day day(calendarDayOf(newest));
    const std::chrono::local_days first{day.year() / day.month() / 1};
    return {first, calendarDayOf(newest) + std::chrono::days(1)};
  }
  return daysOf(newest - std::chrono::days(365), newest);
}

int64_t oursRow(const std::string& row, Instant newest) {
  Measure m;
  if (row == "latest") {
    m.begin();
    const int64_t n = static_cast<int64_t>(awaitTask(SaleRepository::latest()).size());
    m.end(n);
    return n;
  }
  if (row == "dashboard") {
    DashboardController dashboard(nullptr, dataReportRecords(), [newest] { return newest; });
    m.begin();
    awaitTask(dashboard.loadDashboard());
    m.end(dashboard.productCount());
    return 0;
  }
  if (row == "sale") {
    SessionController session;
    session.setStore(Store{.id = generateId(), .name = "Shop", .taxRate = 16, .countryCode = "BR", .currencyCode = "BRL"});
    session.setCurrentUser(User{.id = generateId(), .name = "Bruna"});
    session.setCurrentShift(CashRegister{.id = generateId(), .posId = "t1", .posName = "Caixa 1"});
    session.setCurrentDevice(POSDevice{.id = "t1", .name = "Caixa 1"});
    // The counter has shown its products before the sale.
    const std::vector<Item> items = awaitTask(ItemRepository::latest(3));
    PosServices services;
    services.session = &session;
    services.records = withDataDefaults(std::move(services.records));
    PosController pos(std::move(services));
    for (const Item& item : items) pos.addProduct(item);
    pos.addPayment("cash", "Dinheiro", pos.total());
    m.begin();
    const bool sold = awaitTask(pos.completeSale(pos.total(), 0)).has_value();
    m.end(sold ? 1 : 0);
    return 0;
  }
  const ReportDays days = rowDays(row, newest);
  if (row == "year-sales") {
    bench::CostOf costs;
    for (const Item& item : awaitTask(ItemRepository::latest(1 << 30))) costs.emplace(item.id, item.cost);
    std::optional<bench::ReportFigures> figures(std::in_place, costs);
    m.begin();
    awaitTask(SaleRepository::visitBetween(
        rangeFirstInstant(days), rangeLastInstant(days), [&](const SaleView& sale) { figures->add(sale); },
        [&] { figures.emplace(costs); }));
    figures->finish();
    m.end(figures->count);
    return 0;
  }
  m.begin();
  const ReportFigures figures = awaitTask(loadReportFigures(dataReportRecords(), days, nullptr, newest, 2));
  m.end(figures.salesCount);
  return 0;
}

vorn::Map decoded(const void* bytes, int size) {
  vorn::ByteReader reader(static_cast<const uint8_t*>(bytes), static_cast<size_t>(size), bench::storedAdapters());
  return reader.read().asMap();
}

void sqliteExec(sqlite3* db, const char* sql) { bench::checkSqlite(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr)); }

// The checkout of a 3-line cart as one transaction (see the top).
void sqliteSale(sqlite3* db) {
  std::vector<Item> items;
  sqlite3_stmt* s = nullptr;
  bench::checkSqlite(db, sqlite3_prepare_v2(db, "SELECT data FROM items ORDER BY id DESC LIMIT 3", -1, &s, nullptr));
  while (sqlite3_step(s) == SQLITE_ROW) items.push_back(Item::fromJson(decoded(sqlite3_column_blob(s, 0), sqlite3_column_bytes(s, 0))));
  sqlite3_finalize(s);
  Sale sale{.id = generateId(), .saleNumber = "", .storeId = "store", .shiftId = "shift", .userId = "user",
            .userName = "Bruna", .posId = "t1", .posName = "Caixa 1", .status = SaleStatus::paid,
            .createdAt = now()};
  for (const Item& item : items) {
    sale.items.push_back(SaleItem{.id = generateId(), .productId = item.id, .itemName = item.name,
                                  .price = item.price, .quantity = 1});
    sale.total += item.price;
  }
  sale.payments.push_back(PaymentSummary{.type = "cash", .name = "Dinheiro", .amount = sale.total});
  char number[32];
  std::snprintf(number, sizeof number, "%s-%03d", formatIso8601(sale.createdAt).substr(2, 8).c_str(),
                static_cast<int>(::getpid() % 1000));
  sale.saleNumber = number;
  const auto encode = [](const vorn::Map& map) {
    vorn::ByteWriter writer(bench::storedAdapters());
    writer.write(vorn::Value(map));
    return writer.toBytes();
  };
  const auto bind = [](sqlite3_stmt* st, int i, const std::string& text) {
    sqlite3_bind_text(st, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  };
  const auto bindBytes = [](sqlite3_stmt* st, int i, const std::vector<uint8_t>& bytes) {
    sqlite3_bind_blob(st, i, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
  };
  Measure m;
  m.begin();
  sqliteExec(db, "BEGIN IMMEDIATE");
  bench::checkSqlite(db, sqlite3_prepare_v2(db, "SELECT 1 FROM sales WHERE saleNumber = ?1", -1, &s, nullptr));
  bind(s, 1, sale.saleNumber);
  if (sqlite3_step(s) == SQLITE_ROW) throw std::runtime_error("sale number taken");
  sqlite3_finalize(s);
  sqlite3_stmt* read = nullptr;
  sqlite3_stmt* write = nullptr;
  sqlite3_stmt* movement = nullptr;
  bench::checkSqlite(db, sqlite3_prepare_v2(db, "SELECT data FROM items WHERE id = ?1", -1, &read, nullptr));
  bench::checkSqlite(db, sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO items VALUES(?1, ?2)", -1, &write, nullptr));
  bench::checkSqlite(db, sqlite3_prepare_v2(db, "INSERT INTO inventory VALUES(?1, ?2)", -1, &movement, nullptr));
  for (const SaleItem& line : sale.items) {
    sqlite3_reset(read);
    bind(read, 1, line.productId);
    if (sqlite3_step(read) != SQLITE_ROW) continue;
    const Item item = Item::fromJson(decoded(sqlite3_column_blob(read, 0), sqlite3_column_bytes(read, 0)));
    if (!item.trackStock) continue;
    const int64_t taken = stockTakenBy(line, item.unitDisplay);
    sqlite3_reset(write);
    bind(write, 1, item.id);
    bindBytes(write, 2, encode(item.copyWith(item.stock - taken, sale.createdAt).toJson()));
    bench::checkSqlite(db, sqlite3_step(write));
    const Inventory moved = saleMovement(sale, item, taken);
    sqlite3_reset(movement);
    bind(movement, 1, moved.id);
    bindBytes(movement, 2, encode(moved.toJson()));
    bench::checkSqlite(db, sqlite3_step(movement));
  }
  for (sqlite3_stmt* st : {read, write, movement}) sqlite3_finalize(st);
  bench::checkSqlite(db, sqlite3_prepare_v2(db, "INSERT INTO sales(id, createdAt, saleNumber, data) VALUES(?1, ?2, ?3, ?4)",
                                            -1, &s, nullptr));
  bind(s, 1, sale.id);
  bind(s, 2, formatIso8601(sale.createdAt));
  bind(s, 3, sale.saleNumber);
  bindBytes(s, 4, encode(sale.toJson()));
  bench::checkSqlite(db, sqlite3_step(s));
  sqlite3_finalize(s);
  sqliteExec(db, "COMMIT");
  m.end(1);
}

int64_t sqliteRow(const std::string& row, const std::string& path, Instant newest, bool records) {
  sqlite3* db = nullptr;
  bench::checkSqlite(db, sqlite3_open(path.c_str(), &db));
  sqliteExec(db, "PRAGMA synchronous=FULL");
  Measure m;
  if (row == "latest") {
    m.begin();
    const auto sales = bench::sqliteSales(db, "SELECT data FROM sales ORDER BY id DESC LIMIT 100", {});
    m.end(static_cast<int64_t>(sales.size()));
  } else if (row == "dashboard") {
    const ReportDays day = daysOf(newest, newest);
    m.begin();
    double todaySales = 0;
    bench::eachSqliteSale(db, "SELECT data FROM sales WHERE createdAt >= ?1 AND createdAt <= ?2 ORDER BY createdAt DESC",
                          {formatIso8601(rangeFirstInstant(day)), formatIso8601(rangeLastInstant(day))},
                          [&](const Sale& sale) {
                            if (sale.status == SaleStatus::paid) todaySales += sale.total;
                          });
    sqlite3_stmt* q = nullptr;
    bench::checkSqlite(db, sqlite3_prepare_v2(db, "SELECT count(*) FROM items", -1, &q, nullptr));
    int64_t products = 0;
    if (sqlite3_step(q) == SQLITE_ROW) products = sqlite3_column_int64(q, 0);
    sqlite3_finalize(q);
    bench::checkSqlite(db, sqlite3_prepare_v2(db, "SELECT data FROM items ORDER BY id DESC LIMIT 1000", -1, &q, nullptr));
    int64_t low = 0;
    while (sqlite3_step(q) == SQLITE_ROW) {
      if (isLowStock(Item::fromJson(decoded(sqlite3_column_blob(q, 0), sqlite3_column_bytes(q, 0))))) ++low;
    }
    sqlite3_finalize(q);
    m.end(products + low * 0);
  } else if (row == "sale") {
    sqliteSale(db);
  } else {
    bench::CostOf costs;
    sqlite3_stmt* q = nullptr;
    bench::checkSqlite(db, sqlite3_prepare_v2(db, "SELECT data FROM items", -1, &q, nullptr));
    while (sqlite3_step(q) == SQLITE_ROW) {
      const Item item = Item::fromJson(decoded(sqlite3_column_blob(q, 0), sqlite3_column_bytes(q, 0)));
      costs.emplace(item.id, item.cost);
    }
    sqlite3_finalize(q);
    const ReportDays days = rowDays(row, newest);
    const std::vector<std::string> bounds{formatIso8601(rangeFirstInstant(days)), formatIso8601(rangeLastInstant(days))};
    const char* sql = "SELECT data FROM sales WHERE createdAt >= ?1 AND createdAt <= ?2 ORDER BY createdAt DESC";
    bench::ReportFigures figures(costs);
    m.begin();
    if (records) {
      // The rows read into a list of Sale records first, then summed.
      const std::vector<Sale> sales = bench::sqliteSales(db, sql, bounds);
      for (const Sale& sale : sales) figures.add(sale);
    } else {
      bench::eachSqliteSale(db, sql, bounds, [&](const Sale& sale) { figures.add(sale); });
    }
    figures.finish();
    m.end(figures.count);
  }
  sqlite3_close(db);
  return 0;
}

int child(const std::string& row, const std::string& engine, const std::string& documents,
          const std::string& sqlitePath, const std::string& newestText) {
  int argc = 1;
  char name[] = "first_use_bench";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  const Instant newest = *parseIso8601(newestText);
  if (engine == "sqlite" || engine == "sqlite-records") {
    sqliteRow(row, sqlitePath, newest, engine == "sqlite-records");
    return 0;
  }
  testing::useApplicationBoxes();
  StorageService::setDocumentsFolder(QString::fromStdString(documents));
  awaitTask(OfflineDB::init());
  oursRow(row, newest);
  vorn::Vorn::instance().close();  // as the application's end does (untimed)
  return 0;
}

// ---- the parent's side -------------------------------------------------

struct Shop {
  int64_t sales = 0;
  std::string documents;
  std::string sqlite;
  std::string newest;  // the newest sale's createdAt
};

struct Result {
  double seconds = 0;
  double growthMb = 0;
  int64_t count = 0;
  // Of the resident memory at the end: the rise in anonymous memory and in
  // file pages (the mapped box files, which the system can take back).
  double anonMb = 0, fileMb = 0;
};

Result runChild(const std::vector<std::string>& args) {
  const std::string text = ::bench::childOutput("first_use_bench", args);
  Result r;
  long kb = 0, anon = 0, file = 0;
  long long count = 0;
  if (std::sscanf(text.c_str(), "%lf %ld %lld %ld %ld", &r.seconds, &kb, &count, &anon, &file) != 5) {
    throw std::runtime_error("child failed: " + text);
  }
  r.growthMb = static_cast<double>(kb) / 1024;
  r.anonMb = static_cast<double>(anon) / 1024;
  r.fileMb = static_cast<double>(file) / 1024;
  r.count = count;
  return r;
}

// Opens the shop once (its key snapshots in the current format), finds its
// newest sale and writes its SQLite database when missing.
void prepare(Shop& shop) {
  StorageService::resetForTesting();
  StorageService::setDocumentsFolder(QString::fromStdString(shop.documents));
  testing::useApplicationBoxes();
  awaitTask(OfflineDB::init());
  const auto sales = OfflineDB::box("sales");
  shop.sales = static_cast<int64_t>(sales->length());
  shop.newest = std::string(sales->viewAt(static_cast<int64_t>(sales->length()) - 1).find("createdAt")->text());
  shop.sqlite = fs::path(shop.documents).parent_path().string() + "/first_use.sqlite";
  if (!fs::exists(shop.sqlite)) {
    sqlite3* db = bench::sqliteSalesOf(shop.sqlite + ".new");
    sqliteExec(db, "BEGIN; CREATE TABLE inventory(id TEXT PRIMARY KEY, data BLOB)");
    bench::sqliteCopyProducts(db);
    sqliteExec(db, "COMMIT; PRAGMA journal_mode=WAL");
    sqlite3_close(db);
    fs::rename(shop.sqlite + ".new", shop.sqlite);
  }
  vorn::Vorn::instance().close();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 7 && std::string(argv[1]) == "--child") return child(argv[2], argv[3], argv[4], argv[5], argv[6]);
  testing::ensureApplication();
  std::vector<Shop> shops;
  std::string base;
  if (const char* given = std::getenv("SHOP_DOCUMENTS"); given && *given) {
    std::stringstream in(given);
    for (std::string part; std::getline(in, part, ',');) {
      Shop shop;
      shop.documents = part;
      shops.push_back(shop);
    }
  } else {
    const char* dir = std::getenv("STORE_BENCH_DIR");
    std::string pattern = std::string(dir && *dir ? dir : "/var/tmp") + "/first-use-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) return 1;
    base = pattern;
    const char* sizes = std::getenv("SHOP_SALES");
    std::stringstream in(sizes && *sizes ? sizes : "100000,500000");
    for (std::string part; std::getline(in, part, ',');) {
      Shop shop;
      shop.documents = base + "/shop-" + part + "/Documents";
      shopdata::ShopOptions options;
      options.sales = std::stoll(part);
      shopdata::writeShop(shop.documents, options);
      shops.push_back(shop);
    }
  }
  for (Shop& shop : shops) prepare(shop);

  // seconds and growth by row, shop and engine.
  std::map<std::string, std::map<size_t, std::map<std::string, std::vector<Result>>>> results;
  const std::string only = std::getenv("FIRST_USE_ROWS") ? std::getenv("FIRST_USE_ROWS") : "";
  const int rounds = std::getenv("FIRST_USE_ROUNDS") ? std::atoi(std::getenv("FIRST_USE_ROUNDS")) : 3;
  for (int round = 0; round < rounds; ++round) {
    for (const char* row : kRows) {
      if (!only.empty() && ("," + only + ",").find("," + std::string(row) + ",") == std::string::npos) continue;
      for (size_t s = 0; s < shops.size(); ++s) {
        const bool sqliteFirst = (round + s) % 2 == 1;
        std::vector<const char*> engines = sqliteFirst ? std::vector{"sqlite", "ours"} : std::vector{"ours", "sqlite"};
        if (std::string(row) == "year-sales") engines.push_back("sqlite-records");
        for (const char* engine : engines) {
          const Shop& shop = shops[s];
          results[row][s][engine].push_back(
              runChild({"--child", row, engine, shop.documents, shop.sqlite, shop.newest}));
        }
      }
    }
    std::fprintf(stderr, "round %d done\n", round + 1);
  }

  std::printf("\n| Row | Sales | Ours | SQLite | Ours / SQLite | Ours, peak memory rise (anonymous, file pages) | SQLite, peak memory rise | |\n"
              "|---|---|---|---|---|---|---|---|\n");
  for (const char* row : kRows) {
    if (!results.count(row)) continue;
    double first = 0;
    for (size_t s = 0; s < shops.size(); ++s) {
      const auto pick = [&](const char* engine, auto field) {
        std::vector<double> v;
        for (const Result& r : results[row][s][engine]) v.push_back(field(r));
        return median(v);
      };
      const auto seconds = [](const Result& r) { return r.seconds; };
      const auto growth = [](const Result& r) { return r.growthMb; };
      const double ours = pick("ours", seconds), theirs = pick("sqlite", seconds);
      if (s == 0) first = ours;
      char scale[64] = "";
      if (s > 0 && first > 0) std::snprintf(scale, sizeof scale, "%.2f× the first shop's time", ours / first);
      std::printf("| %s | %lld | %.2f ms | %.2f ms | %.2f× | +%.1f MB (%+.1f, %+.1f) | +%.1f MB | %lld / %lld; %s |\n",
                  rowTitle(row), static_cast<long long>(shops[s].sales), ours * 1e3, theirs * 1e3, ours / theirs,
                  pick("ours", growth), pick("ours", [](const Result& r) { return r.anonMb; }),
                  pick("ours", [](const Result& r) { return r.fileMb; }), pick("sqlite", growth),
                  static_cast<long long>(results[row][s]["ours"].back().count),
                  static_cast<long long>(results[row][s]["sqlite"].back().count), scale);
    }
  }
  if (results.count("year-sales")) {
    std::printf("\nSQLite reading the same year into a list of Sale records, then summing them:\n\n"
                "| Sales | Time | Peak memory rise |\n|---|---|---|\n");
    for (size_t s = 0; s < shops.size(); ++s) {
      std::vector<double> seconds, growth;
      for (const Result& r : results["year-sales"][s]["sqlite-records"]) {
        seconds.push_back(r.seconds);
        growth.push_back(r.growthMb);
      }
      std::printf("| %lld | %.2f ms | +%.1f MB |\n", static_cast<long long>(shops[s].sales), median(seconds) * 1e3,
                  median(growth));
    }
  }
  if (!base.empty()) {
    std::error_code ignored;
    fs::remove_all(base, ignored);
  }
  return 0;
}
