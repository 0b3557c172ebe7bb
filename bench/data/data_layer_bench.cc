// The reads that the sales pages make, on realistic shop data (bench/shop:
// 5,000 products, 2,000 customers, sales of one to five lines) of 100,000
// and 500,000 sales, through the data layer into Sale records, beside
// SQLite doing the same on the same sales in the same run.
//
// SQLite holds every sale in a table sales(id TEXT PRIMARY KEY, createdAt,
// userId, saleNumber, userName, status, shiftId, customerId, data BLOB)
// with an index on each field it is asked by (createdAt; userId with
// createdAt; status with createdAt; shiftId; customerId; saleNumber;
// userName; bench/shop/sales_sqlite.h), the
// sale as the box store encodes it in data; each row it gives is decoded
// and made a Sale just as the data layer's maps are. Rows: opening every
// box of the data folder in a fresh process (time and peak memory); latest
// 100; one day's between; a cashier's newest 100 (byUser); one shift's
// sales; one customer's, and the busiest customer's history as the
// customer details show it; the partly refunded sales (byStatus); a typed sale
// number (search, beside SQLite's exact look-up through its index); a
// cashier's name within that cashier's sales (search with user); a month's
// and a year's report (revenue, count, top 10 products, payment totals,
// profit), as the reports page loads them (reports/report_load.h: the
// sales read in place, then every sold product's cost in one read)
// beside SQLite's rows decoded into Sale records summed against every
// product's cost held in memory; today's and a month's report, the same
// load, beside SQLite computing the figures with SQL aggregates over
// tables made for them (report_sql.h); the dashboard's load (today's sales, the number of
// products, the low-stock among the newest 1000) beside SQLite doing the
// same with a products table; and a year's report's peak memory in a fresh
// process.
//
// Run from a Release build; the shops are written under $STORE_BENCH_DIR
// (default /var/tmp) and removed at the end. SHOP_SALES="100000,500000"
// picks the sizes.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "customers/customer_access.h"
#include "customers/customers_controller.h"
#include "data/app_boxes.h"
#include "ui/amount_text.h"
#include "data/await_task.h"
#include "data/catalog_repositories.h"
#include "data/field_index.h"
#include "data/iso8601.h"
#include "data/offline_db.h"
#include "data/sales_repositories.h"
#include "report_figures.h"
#include "report_sql.h"
#include "sales_sqlite.h"
#include "data/storage_service.h"
#include "reports/dashboard_controller.h"
#include "reports/report_load.h"
#include "child_output.h"
#include "shop_data.h"
#include "store/vorn.h"

namespace {

using namespace sorvanta;
using sorvanta::testing::awaitTask;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

std::string g_base;

struct Shop {
  int64_t sales = 0;
  std::string documents;
  shopdata::ShopSummary summary;
  std::string day;  // a day in the middle of the span, "YYYY-MM-DD"
  std::string shiftId;     // the shift of the middle sale
  std::string customerId;  // the customer of a sale near the middle
  // The calendar month of `day`, and the year up to the last sale.
  Instant monthFrom, monthTo, yearFrom, yearTo;
  bench::CostOf costs;  // of every product
  sqlite3* db = nullptr;
  bool reportTables = false;  // report_sql.h's tables added to db
};
std::map<int64_t, Shop> g_shops;
const Shop* g_open = nullptr;

// Rows of the table at the end: label -> (sales -> seconds per engine).
struct Timing {
  double box = -1;
  double sqlite = -1;
  std::string note;
};
std::vector<std::string> g_rows;
std::map<std::string, std::map<int64_t, Timing>> g_table;

Timing& timing(const std::string& row, int64_t sales) {
  if (!g_table.count(row)) g_rows.push_back(row);
  return g_table[row][sales];
}

// SQLite with the shop's sales, filled from its box (the data layer open
// on the shop), and its products (id and encoded record) for the
// dashboard's rows.
sqlite3* sqliteOf(const Shop& shop) {
  sqlite3* db = bench::sqliteSalesOf(shop.documents + "/sales.db");
  bench::checkSqlite(db, sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
  bench::sqliteCopyProducts(db);
  bench::checkSqlite(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
  return db;
}

template <typename Take>
void eachSale(sqlite3* db, const char* sql, const std::vector<std::string>& args, Take take) {
  bench::eachSqliteSale(db, sql, args, take);
}

std::vector<Sale> salesOf(sqlite3* db, const char* sql, const std::vector<std::string>& args) {
  return bench::sqliteSales(db, sql, args);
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
  // The day in the middle of the span.
  const auto first = parseIso8601(shop.summary.firstSaleTime);
  const auto last = parseIso8601(shop.summary.lastSaleTime);
  shop.day = formatIso8601(*first + (*last - *first) / 2).substr(0, 10);
  openShop(shop);
  shop.db = sqliteOf(shop);
  // The middle sale's shift, and the customer of a sale near it.
  for (const Sale& sale : awaitTask(SaleRepository::search(shop.summary.middleSaleNumber, std::nullopt))) {
    shop.shiftId = sale.shiftId;
  }
  for (const Sale& sale : awaitTask(SaleRepository::byShift(shop.shiftId))) {
    if (sale.customerId) shop.customerId = *sale.customerId;
  }
  const int year = std::stoi(shop.day.substr(0, 4)), month = std::stoi(shop.day.substr(5, 2));
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-01T00:00:00.000", year, month);
  shop.monthFrom = *parseIso8601(text);
  std::snprintf(text, sizeof text, "%04d-%02d-01T00:00:00.000", month == 12 ? year + 1 : year,
                month == 12 ? 1 : month + 1);
  shop.monthTo = *parseIso8601(text) - std::chrono::seconds(1);
  shop.yearTo = *last;
  shop.yearFrom = *last - std::chrono::days(365);
  for (const Item& item : awaitTask(ItemRepository::latest(1 << 30))) shop.costs.emplace(item.id, item.cost);
  return shop;
}

// ---- opening every box in a fresh process -----------------------------

long peakRssKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// What this program prints when run again in a fresh process with args.
std::string childOutput(const std::vector<std::string>& args) {
  return ::bench::childOutput("data_layer_bench", args);
}

// The child's side: opens every box of the data folder and prints the
// seconds and the peak memory.
int openChild(const std::string& documents) {
  int argc = 1;
  char name[] = "data_layer_bench";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  // The application's every box, as its start names them.
  testing::useApplicationBoxes();
  const auto start = Clock::now();
  StorageService::setDocumentsFolder(QString::fromStdString(documents));
  awaitTask(OfflineDB::init());
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("%.6f %ld\n", seconds, peakRssKb());
  return 0;
}

void BM_OpenAllBoxes(benchmark::State& state) {
  const Shop& shop = shopOf(state.range(0));
  const std::string sales = shop.summary.databaseFolder + "/sales.vorn";
  const double fileMb = static_cast<double>(fs::file_size(sales)) / 1e6;
  // The child takes the boxes' locks: this process lets go of them first.
  vorn::Vorn::instance().close();
  g_open = nullptr;
  for (auto _ : state) {
    const std::string text = childOutput({"--open-child", shop.documents});
    double seconds = 0;
    long rssKb = 0;
    if (std::sscanf(text.c_str(), "%lf %ld", &seconds, &rssKb) != 2) throw std::runtime_error("open child failed");
    state.SetIterationTime(seconds);
    Timing& t = timing("open every box in a fresh process", shop.sales);
    t.box = seconds;
    char note[160];
    std::snprintf(note, sizeof note, "sales box %.0f MB, peak RSS %.0f MB", fileMb, static_cast<double>(rssKb) / 1024);
    t.note = note;
    state.counters["peak_rss_mb"] = static_cast<double>(rssKb) / 1024;
  }
}

// ---- the queries -----------------------------------------------------

// Runs the data layer's read and SQLite's, and records both.
template <typename Box, typename Anchor>
void compare(benchmark::State& state, const char* row, Box box, Anchor anchor) {
  const Shop& shop = shopOf(state.range(0));
  openShop(shop);
  // Once untimed: the box checks each value at its first read, and both
  // engines find their pages in memory.
  size_t boxCount = box(shop).size(), anchorCount = anchor(shop).size();
  double boxSeconds = 0, anchorSeconds = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    boxCount = box(shop).size();
    boxSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    start = Clock::now();
    anchorCount = anchor(shop).size();
    anchorSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    ++runs;
  }
  if (boxCount != anchorCount) {
    state.SkipWithError(("different results: " + std::to_string(boxCount) + " and " +
                         std::to_string(anchorCount)).c_str());
  }
  Timing& t = timing(row, shop.sales);
  t.box = boxSeconds / static_cast<double>(runs);
  t.sqlite = anchorSeconds / static_cast<double>(runs);
  t.note = std::to_string(boxCount) + " sales";
  state.counters["box_ms"] = t.box * 1e3;
  state.counters["sqlite_ms"] = t.sqlite * 1e3;
}

void BM_LatestHundred(benchmark::State& state) {
  compare(state, "latest(100)", [](const Shop&) { return awaitTask(SaleRepository::latest()); },
          [](const Shop& s) { return salesOf(s.db, "SELECT data FROM sales ORDER BY id DESC LIMIT 100", {}); });
}

// One day's sales, newest first: read through the key range of the day's
// seconds (widened by the zone margin) while the sales' index by date is
// not made, through that index once it is (a look-up that reads many sales
// makes it, a month's report say).
void betweenOneDay(benchmark::State& state, const char* row) {
  compare(state, row,
          [](const Shop& s) {
            const Instant from = *parseIso8601(s.day + "T00:00:00.000");
            const Instant to = *parseIso8601(s.day + "T23:59:59.000");
            return awaitTask(SaleRepository::between(from, to));
          },
          [](const Shop& s) {
            return salesOf(s.db,
                           "SELECT data FROM sales WHERE createdAt >= ?1 AND createdAt <= ?2"
                           " ORDER BY createdAt DESC",
                           {s.day + "T00:00:00.000", s.day + "T23:59:59.999999"});
          });
}

void BM_BetweenOneDay(benchmark::State& state) {
  betweenOneDay(state, "between, one day (the sales' index by date not made yet)");
}

void BM_BetweenOneDayByDate(benchmark::State& state) {
  openShop(shopOf(state.range(0)));
  FieldIndex::of(*OfflineDB::box("sales"), "createdAt", FieldGrouping::kDate);
  betweenOneDay(state, "between, one day (the sales' index by date made)");
}

void BM_ByUser(benchmark::State& state) {
  compare(state, "byUser (a cashier's newest 100)",
          [](const Shop& s) { return awaitTask(SaleRepository::byUser(s.summary.cashierIds[2])); },
          [](const Shop& s) {
            return salesOf(s.db,
                           "SELECT data FROM sales WHERE userId = ?1 ORDER BY createdAt DESC LIMIT 100",
                           {s.summary.cashierIds[2]});
          });
}

void BM_ByShift(benchmark::State& state) {
  compare(state, "byShift (one shift's sales)",
          [](const Shop& s) { return awaitTask(SaleRepository::byShift(s.shiftId)); },
          [](const Shop& s) {
            return salesOf(s.db, "SELECT data FROM sales WHERE shiftId = ?1 ORDER BY createdAt DESC",
                           {s.shiftId});
          });
}

void BM_ByCustomer(benchmark::State& state) {
  compare(state, "byCustomer (one customer's sales)",
          [](const Shop& s) { return awaitTask(SaleRepository::byCustomer(s.customerId)); },
          [](const Shop& s) {
            return salesOf(s.db, "SELECT data FROM sales WHERE customerId = ?1 ORDER BY createdAt DESC",
                           {s.customerId});
          });
}

// The customer with the most sales of the shop, from SQLite's index (looked
// up once per shop).
const std::string& busiestCustomer(const Shop& shop) {
  static std::map<int64_t, std::string> found;
  if (found.count(shop.sales)) return found[shop.sales];
  sqlite3* db = shop.db;
  sqlite3_stmt* s = nullptr;
  bench::checkSqlite(db, sqlite3_prepare_v2(db,
                               "SELECT customerId FROM sales WHERE customerId IS NOT NULL"
                               " GROUP BY customerId ORDER BY count(*) DESC LIMIT 1",
                               -1, &s, nullptr));
  std::string id;
  if (sqlite3_step(s) == SQLITE_ROW) id = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
  sqlite3_finalize(s);
  return found[shop.sales] = id;
}

// A customer's purchase history as the customer details show it: the
// customers page's controller loads the busiest customer's sales and makes
// the dialog's rows; SQLite gives the same sales through its index, each
// decoded into a Sale, and the same rows are made of them.
void BM_CustomerHistory(benchmark::State& state) {
  struct Rows {
    size_t n;
    size_t size() const { return n; }
  };
  PageFeedback quiet;
  quiet.notify = [](SnackType, const QString&) {};
  quiet.confirm = [](QString, QString, QString) -> QCoro::Task<std::optional<bool>> { co_return false; };
  CustomersController customers(nullptr, dataCustomerAccess(), quiet);
  PurchaseListModel anchorRows;
  // The controller's money without a store: the empty currency.
  const auto money = [](double amount) {
    return QString::fromStdString(formatMoneyText(amount, CurrencyFormat{}));
  };
  Customer customer;
  compare(state, "a customer's purchase history as the details show it (the busiest customer)",
          [&](const Shop& s) {
            customer.id = busiestCustomer(s);
            awaitTask(customers.loadPurchaseHistory(customer));
            return Rows{static_cast<size_t>(customers.details()->sales()->count())};
          },
          [&](const Shop& s) {
            const std::vector<Sale> sales = salesOf(
                s.db, "SELECT data FROM sales WHERE customerId = ?1 ORDER BY createdAt DESC",
                {busiestCustomer(s)});
            anchorRows.setSales(sales, money);
            return Rows{static_cast<size_t>(anchorRows.count())};
          });
}

void BM_ByStatus(benchmark::State& state) {
  compare(state, "byStatus (the partly refunded sales)",
          [](const Shop&) {
            return awaitTask(SaleRepository::byStatus(SaleStatus::partialRefunded, std::nullopt));
          },
          [](const Shop& s) {
            return salesOf(s.db, "SELECT data FROM sales WHERE status = ?1 ORDER BY createdAt DESC",
                           {"partialRefunded"});
          });
}

// The data layer searches the text in the sale numbers and cashier names;
// SQLite looks the number up exactly through its index.
void BM_SearchSaleNumber(benchmark::State& state) {
  compare(state, "search by a typed sale number (SQLite: exact look-up by its index)",
          [](const Shop& s) {
            return awaitTask(SaleRepository::search(s.summary.middleSaleNumber, std::nullopt));
          },
          [](const Shop& s) {
            return salesOf(s.db, "SELECT data FROM sales WHERE saleNumber = ?1", {s.summary.middleSaleNumber});
          });
}

void BM_SearchUserName(benchmark::State& state) {
  compare(state, "search by cashier name within the cashier's sales",
          [](const Shop& s) { return awaitTask(SaleRepository::search("elisa", s.summary.cashierIds[2])); },
          [](const Shop& s) {
            return salesOf(s.db,
                           "SELECT data FROM sales WHERE userId = ?1 AND"
                           " (saleNumber LIKE ?2 OR userName LIKE ?2)",
                           {s.summary.cashierIds[2], "%elisa%"});
          });
}

// ---- the first look-up by a field ------------------------------------

// A field's index is made at its first use, from every sale: once on a box
// just opened (each sale's value is checked at its first read), once more
// on values read before (the check is done).
void BM_FieldIndexMaking(benchmark::State& state) {
  const Shop& shop = shopOf(state.range(0));
  double fresh = 0, read = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    vorn::Vorn::instance().close();
    g_open = nullptr;
    openShop(shop);
    const std::shared_ptr<vorn::Box> box = OfflineDB::box("sales");
    auto start = Clock::now();
    FieldIndex::of(*box, "userId", FieldGrouping::kExact);
    fresh += std::chrono::duration<double>(Clock::now() - start).count();
    start = Clock::now();
    FieldIndex::of(*box, "createdAt", FieldGrouping::kDate);
    read += std::chrono::duration<double>(Clock::now() - start).count();
    ++runs;
  }
  Timing& t = timing("a field's index made at its first look-up: on sales not read before", shop.sales);
  t.box = fresh / static_cast<double>(runs);
  t.note = "userId, one pass over every sale";
  Timing& u = timing("a field's index made at its first look-up: on sales read before", shop.sales);
  u.box = read / static_cast<double>(runs);
  u.note = "createdAt by date";
}

// ---- reports --------------------------------------------------------

// The local days from `from`'s to `to`'s, both included.
ReportDays daysOf(Instant from, Instant to) {
  return {calendarDayOf(from), calendarDayOf(to) + std::chrono::days(1)};
}

// The reports page's load of the days of from .. to.
ReportFigures pageReport(Instant from, Instant to) {
  return awaitTask(loadReportFigures(dataReportRecords(), daysOf(from, to), nullptr, to, 2));
}

// Ours is rounded once to the cent; theirs is a sum of doubles.
bool sameCents(double ours, double theirs) { return std::abs(ours - theirs) <= 0.0051; }

// The same figures, to the cent; the profit's sums may differ in order.
bool sameFigures(const ReportFigures& ours, const bench::ReportFigures& theirs) {
  if (ours.salesCount != theirs.count || ours.topProducts.size() != theirs.top.size() ||
      ours.salesByPayment.size() != theirs.payments.size() ||
      !sameCents(ours.totalRevenue, theirs.revenue) ||
      !sameCents(ours.estimatedProfit, theirs.profit)) {
    return false;
  }
  for (size_t i = 0; i < ours.topProducts.size(); ++i) {
    if (ours.topProducts[i].name != theirs.top[i].first ||
        ours.topProducts[i].quantity != theirs.top[i].second) {
      return false;
    }
  }
  for (size_t i = 0; i < ours.salesByPayment.size(); ++i) {
    if (ours.salesByPayment[i].name != theirs.payments[i].first ||
        !sameCents(ours.salesByPayment[i].amount, theirs.payments[i].second)) {
      return false;
    }
  }
  return true;
}

bench::ReportFigures sqliteReport(const Shop& s, Instant from, Instant to) {
  bench::ReportFigures figures(s.costs);
  eachSale(s.db,
           "SELECT data FROM sales WHERE createdAt >= ?1 AND createdAt <= ?2 ORDER BY createdAt DESC",
           {formatIso8601(rangeFirstInstant(daysOf(from, to))),
            formatIso8601(rangeLastInstant(daysOf(from, to)))},
           [&](const Sale& sale) { figures.add(sale); });
  figures.finish();
  return figures;
}

void report(benchmark::State& state, const char* row, bool year) {
  const Shop& shop = shopOf(state.range(0));
  openShop(shop);
  const Instant from = year ? shop.yearFrom : shop.monthFrom;
  const Instant to = year ? shop.yearTo : shop.monthTo;
  ReportFigures ours = pageReport(from, to);
  bench::ReportFigures theirs = sqliteReport(shop, from, to);
  double boxSeconds = 0, anchorSeconds = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    ours = pageReport(from, to);
    boxSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    start = Clock::now();
    theirs = sqliteReport(shop, from, to);
    anchorSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    ++runs;
  }
  if (!sameFigures(ours, theirs)) state.SkipWithError("the two reports differ");
  Timing& t = timing(row, shop.sales);
  t.box = boxSeconds / static_cast<double>(runs);
  t.sqlite = anchorSeconds / static_cast<double>(runs);
  t.note = std::to_string(ours.salesCount) + " sales, " +
           std::to_string(shop.costs.size()) + " products";
  state.counters["box_ms"] = t.box * 1e3;
  state.counters["sqlite_ms"] = t.sqlite * 1e3;
}

void BM_MonthReport(benchmark::State& state) {
  report(state, "a month's report (between, revenue, count, top 10, payment totals, profit)", false);
}

void BM_YearReport(benchmark::State& state) {
  report(state, "a year's report (the same over 365 days)", true);
}

// The reports page's load beside SQLite's SQL aggregates over tables made
// for them (report_sql.h): the same count, revenue, profit, payment totals
// and best sellers' quantities.
bool sameAsSql(const ReportFigures& ours, const bench::SqlFigures& theirs) {
  if (ours.salesCount != theirs.count || !sameCents(ours.totalRevenue, theirs.revenue) ||
      !sameCents(ours.estimatedProfit, theirs.profit) ||
      ours.topProducts.size() != theirs.top.size() ||
      ours.salesByPayment.size() != theirs.payments.size()) {
    return false;
  }
  for (size_t i = 0; i < ours.topProducts.size(); ++i) {
    if (ours.topProducts[i].quantity != theirs.top[i].second) return false;
  }
  std::vector<PaymentTotal> payments = ours.salesByPayment;
  std::sort(payments.begin(), payments.end(),
            [](const PaymentTotal& a, const PaymentTotal& b) { return a.name < b.name; });
  for (size_t i = 0; i < payments.size(); ++i) {
    if (payments[i].name != theirs.payments[i].first ||
        !sameCents(payments[i].amount, theirs.payments[i].second)) {
      return false;
    }
  }
  return true;
}

void reportBesideSql(benchmark::State& state, const char* row, bool today) {
  Shop& shop = shopOf(state.range(0));
  openShop(shop);
  if (!shop.reportTables) {
    bench::addReportTables(shop.db);
    shop.reportTables = true;
  }
  const Instant from = today ? shop.yearTo : shop.monthFrom;
  const Instant to = today ? shop.yearTo : shop.monthTo;
  const std::string first = formatIso8601(rangeFirstInstant(daysOf(from, to)));
  const std::string last = formatIso8601(rangeLastInstant(daysOf(from, to)));
  ReportFigures ours = pageReport(from, to);
  bench::SqlFigures theirs = bench::sqlReport(shop.db, first, last);
  std::vector<double> boxMs, sqlMs;
  for (auto _ : state) {
    auto start = Clock::now();
    ours = pageReport(from, to);
    boxMs.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    start = Clock::now();
    theirs = bench::sqlReport(shop.db, first, last);
    sqlMs.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  if (!sameAsSql(ours, theirs)) state.SkipWithError("the report differs from SQLite's");
  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  Timing& t = timing(row, shop.sales);
  t.box = median(boxMs);
  t.sqlite = median(sqlMs);
  t.note = std::to_string(ours.salesCount) + " sales (medians)";
  state.counters["box_ms"] = t.box * 1e3;
  state.counters["sqlite_ms"] = t.sqlite * 1e3;
}

void BM_TodayReportSql(benchmark::State& state) {
  reportBesideSql(state, "today's report beside SQL aggregates (the newest sale's day)", true);
}

void BM_MonthReportSql(benchmark::State& state) {
  reportBesideSql(state, "a month's report beside SQL aggregates", false);
}

// The dashboard's load on the day of the newest sale.
struct DashboardAnswer {
  double todaySales = 0;
  int productCount = 0;
  int lowStockCount = 0;
  bool operator==(const DashboardAnswer&) const = default;
};

DashboardAnswer pageDashboard(Instant today) {
  DashboardController dashboard(nullptr, dataReportRecords(), [today] { return today; });
  awaitTask(dashboard.loadDashboard());
  return {dashboard.todaySales(), dashboard.productCount(), dashboard.lowStockCount()};
}

DashboardAnswer sqliteDashboard(const Shop& s, Instant today) {
  DashboardAnswer answer;
  const ReportDays day = daysOf(today, today);
  std::vector<Sale> newest;
  eachSale(s.db,
           "SELECT data FROM sales WHERE createdAt >= ?1 AND createdAt <= ?2 ORDER BY createdAt DESC",
           {formatIso8601(rangeFirstInstant(day)), formatIso8601(rangeLastInstant(day))},
           [&](Sale sale) {
             // What the day's sales kept (the shop's sales have no refund
             // records: a refunded one kept nothing).
             if (!sale.originalSaleNumber && sale.status != SaleStatus::refunded) {
               answer.todaySales += sale.total;
             }
             if (newest.size() < 5) newest.push_back(std::move(sale));
           });
  sqlite3_stmt* q = nullptr;
  bench::checkSqlite(s.db, sqlite3_prepare_v2(s.db, "SELECT count(*) FROM items", -1, &q, nullptr));
  if (sqlite3_step(q) == SQLITE_ROW) answer.productCount = sqlite3_column_int(q, 0);
  sqlite3_finalize(q);
  bench::checkSqlite(s.db, sqlite3_prepare_v2(s.db, "SELECT data FROM items ORDER BY id DESC LIMIT 1000", -1, &q,
                                 nullptr));
  std::vector<Item> low;
  while (sqlite3_step(q) == SQLITE_ROW) {
    const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(q, 0));
    vorn::ByteReader reader(bytes, static_cast<size_t>(sqlite3_column_bytes(q, 0)), bench::storedAdapters());
    Item item = Item::fromJson(reader.read().asMap());
    if (isLowStock(item)) low.push_back(std::move(item));
  }
  sqlite3_finalize(q);
  answer.lowStockCount = static_cast<int>(low.size());
  return answer;
}

void BM_Dashboard(benchmark::State& state) {
  const Shop& shop = shopOf(state.range(0));
  openShop(shop);
  const Instant today = shop.yearTo;
  DashboardAnswer ours = pageDashboard(today), theirs = sqliteDashboard(shop, today);
  double boxSeconds = 0, anchorSeconds = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    ours = pageDashboard(today);
    boxSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    start = Clock::now();
    theirs = sqliteDashboard(shop, today);
    anchorSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    ++runs;
  }
  if (!sameCents(ours.todaySales, theirs.todaySales) ||
      ours.productCount != theirs.productCount || ours.lowStockCount != theirs.lowStockCount) {
    state.SkipWithError("the two dashboards differ");
  }
  Timing& t = timing("the dashboard's load (today's sales, products, low stock)", shop.sales);
  t.box = boxSeconds / static_cast<double>(runs);
  t.sqlite = anchorSeconds / static_cast<double>(runs);
  t.note = std::to_string(ours.productCount) + " products, " + std::to_string(ours.lowStockCount) +
           " low";
  state.counters["box_ms"] = t.box * 1e3;
  state.counters["sqlite_ms"] = t.sqlite * 1e3;
}

// The child's side of the memory row: opens the boxes, runs the year's
// report once (its pages of the box file are then mapped), forgets the
// peak, runs it again and prints the seconds and by how much the peak rose
// (kB). "records" reads the year into Sale records (between) instead.
int reportChild(const std::string& documents, const std::string& way, const std::string& from,
                const std::string& to) {
  testing::ensureApplication();
  StorageService::setDocumentsFolder(QString::fromStdString(documents));
  awaitTask(OfflineDB::init());
  Shop shop;
  for (const Item& item : awaitTask(ItemRepository::latest(1 << 30))) shop.costs.emplace(item.id, item.cost);
  const Instant a = *parseIso8601(from), b = *parseIso8601(to);
  const auto pass = [&] {
    if (way == "stream") return pageReport(a, b).salesCount;
    bench::ReportFigures figures(shop.costs);
    for (const Sale& sale : awaitTask(SaleRepository::between(a, b))) figures.add(sale);
    return figures.count;
  };
  pass();
  std::ofstream("/proc/self/clear_refs") << "5";
  const long before = peakRssKb();
  const auto start = Clock::now();
  const int64_t count = pass();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("%.6f %ld %lld\n", seconds, peakRssKb() - before, static_cast<long long>(count));
  return 0;
}

void BM_YearReportMemory(benchmark::State& state) {
  const Shop& shop = shopOf(state.range(0));
  vorn::Vorn::instance().close();
  g_open = nullptr;
  for (auto _ : state) {
    for (const char* way : {"stream", "records"}) {
      const std::string text = childOutput({"--report-child", shop.documents, way,
                                            formatIso8601(shop.yearFrom), formatIso8601(shop.yearTo)});
      double seconds = 0;
      long riseKb = 0;
      long long count = 0;
      if (std::sscanf(text.c_str(), "%lf %ld %lld", &seconds, &riseKb, &count) != 3) {
        throw std::runtime_error("report child failed");
      }
      const std::string row = std::string("a year's report in a fresh process, peak memory rise: ") +
                              (std::string(way) == "stream" ? "the reports page's load, read in place"
                                                            : "into Sale records (between)");
      Timing& t = timing(row, shop.sales);
      t.box = seconds;
      char note[160];
      std::snprintf(note, sizeof note, "+%.1f MB peak RSS, %lld sales",
                    static_cast<double>(riseKb) / 1024,
                    count);
      t.note = note;
      state.counters[std::string(way) + "_rise_mb"] = static_cast<double>(riseKb) / 1024;
    }
  }
}

std::vector<int64_t> sizes() {
  std::vector<int64_t> out;
  const char* text = std::getenv("SHOP_SALES");
  std::stringstream in(text && *text ? text : "100000,500000");
  for (std::string part; std::getline(in, part, ',');) out.push_back(std::stoll(part));
  return out;
}

void registerAll() {
  for (int64_t n : sizes()) {
    benchmark::RegisterBenchmark("open_all_boxes", BM_OpenAllBoxes)->Arg(n)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
    using Run = void (*)(benchmark::State&);
    const std::pair<const char*, Run> runs[] = {
        {"latest_100", BM_LatestHundred},     {"between_one_day", BM_BetweenOneDay},
        {"by_user", BM_ByUser},               {"by_shift", BM_ByShift},
        {"by_customer", BM_ByCustomer},       {"customer_history", BM_CustomerHistory},
        {"by_status", BM_ByStatus},
        {"search_sale_number", BM_SearchSaleNumber}, {"search_user_name", BM_SearchUserName},
        {"month_report", BM_MonthReport},     {"year_report", BM_YearReport},
        {"dashboard", BM_Dashboard},
        {"today_report_sql", BM_TodayReportSql}, {"month_report_sql", BM_MonthReportSql},
        {"between_one_day_by_date", BM_BetweenOneDayByDate}};
    for (auto [name, fn] : runs) {
      benchmark::RegisterBenchmark(name, fn)->Arg(n)->Unit(benchmark::kMillisecond)->MinTime(1.0);
    }
    benchmark::RegisterBenchmark("field_index_making", BM_FieldIndexMaking)->Arg(n)->Iterations(2)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("year_report_memory", BM_YearReportMemory)->Arg(n)->Iterations(1)->Unit(benchmark::kMillisecond);
  }
}

std::string ms(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, seconds < 0.01 ? "%.2f ms" : "%.1f ms", seconds * 1e3);
  return text;
}

void printTable() {
  std::printf("\n| Row | Sales | Box store (data layer) | SQLite, indexed | SQLite / box | |\n|---|---|---|---|---|---|\n");
  for (const std::string& row : g_rows) {
    for (const auto& [sales, t] : g_table[row]) {
      std::string ratio = "–";
      if (t.sqlite > 0 && t.box > 0) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f×", t.sqlite / t.box);
        ratio = text;
      }
      std::printf("| %s | %lld | %s | %s | %s | %s |\n", row.c_str(), static_cast<long long>(sales),
                  ms(t.box).c_str(), t.sqlite > 0 ? ms(t.sqlite).c_str() : "–", ratio.c_str(), t.note.c_str());
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--open-child") return openChild(argv[2]);
  if (argc == 6 && std::string(argv[1]) == "--report-child") {
    return reportChild(argv[2], argv[3], argv[4], argv[5]);
  }
  testing::ensureApplication();
  benchmark::Initialize(&argc, argv);
  const char* base = std::getenv("STORE_BENCH_DIR");
  std::string pattern = std::string(base && *base ? base : "/var/tmp") + "/data-bench-XXXXXX";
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
  printTable();
  return 0;
}
