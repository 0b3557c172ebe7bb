// The inventory's work on a big shop (bench/shop: 50,000 products, sales
// with every line's stock-out movement; SHOP_SALES, default 500,000, gives
// about 900,000 movements), through the inventory's own records, beside
// SQLite doing the same in the same run:
//   - the page's list: the 100 newest products, those that track stock
//     kept (SQLite: items(id PRIMARY KEY, data), newest 100 by id);
//   - a product's movement history, every movement newest first, for the
//     product with the most movements (SQLite: inventory(id PRIMARY KEY,
//     itemId, createdAt, data) with an index on (itemId, createdAt));
//   - an adjustment's save: the product read, its stock changed, product
//     and movement stored together and synced (SQLite: one transaction
//     with synchronous=FULL doing the same).
// Each SQLite row is decoded from the box store's own encoding and made a
// record, as the data layer's maps are.
//
// Run from a Release build; the shop is written under $STORE_BENCH_DIR
// (default /var/tmp) and removed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/await_task.h"
#include "data/catalog_repositories.h"
#include "data/offline_db.h"
#include "data/record_id.h"
#include "data/storage_service.h"
#include "inventory/inventory_records.h"
#include "inventory/stock_adjustment.h"
#include "shop_data.h"
#include "store/byte_reader.h"
#include "store/byte_writer.h"
#include "store/type_adapters.h"
#include "store/vorn.h"

namespace {

using namespace sorvanta;
using sorvanta::testing::awaitTask;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

std::string g_base;
sqlite3* g_db = nullptr;
std::string g_busiest;      // the product with the most movements
int64_t g_busiestCount = 0;
int64_t g_movements = 0;

struct Timing {
  double box = -1;
  double sqlite = -1;
  std::string note;
};
std::vector<std::string> g_rows;
std::map<std::string, Timing> g_table;

Timing& timing(const std::string& row) {
  if (!g_table.count(row)) g_rows.push_back(row);
  return g_table[row];
}

const vorn::AdapterRegistry& adapters() {
  static const vorn::AdapterRegistry r = vorn::AdapterRegistry::withBuiltIns();
  return r;
}

void check(sqlite3* db, int rc) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
    throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db));
}

void exec(const char* sql) { check(g_db, sqlite3_exec(g_db, sql, nullptr, nullptr, nullptr)); }

// Copies a box into a table (id, the listed text fields, data).
void copyBox(const char* box, const char* insertSql, const std::vector<const char*>& fields) {
  sqlite3_stmt* insert = nullptr;
  check(g_db, sqlite3_prepare_v2(g_db, insertSql, -1, &insert, nullptr));
  exec("BEGIN");
  const auto values = OfflineDB::box(box);
  const vorn::Box::Views all = values->views();
  for (auto it = all.begin(); it != all.end(); ++it) {
    const vorn::ValueView value = *it;
    const std::string& id = it.key().asString();
    sqlite3_bind_text(insert, 1, id.data(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
    int column = 2;
    for (const char* field : fields) {
      const std::string_view t = value.find(field)->text();
      sqlite3_bind_text(insert, column++, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    }
    sqlite3_bind_blob(insert, column, value.data(), static_cast<int>(value.encodedSize()), SQLITE_TRANSIENT);
    check(g_db, sqlite3_step(insert));
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  exec("COMMIT");
}

void openShop() {
  static bool done = false;
  if (done) return;
  done = true;
  shopdata::ShopOptions options;
  const char* sales = std::getenv("SHOP_SALES");
  options.sales = sales && *sales ? std::stoll(sales) : 500000;
  options.products = 50000;
  options.movements = true;
  const std::string documents = g_base + "/shop";
  const shopdata::ShopSummary summary = shopdata::writeShop(documents, options);
  g_movements = summary.movements;
  StorageService::setDocumentsFolder(QString::fromStdString(documents));
  awaitTask(OfflineDB::init());

  check(g_db, sqlite3_open((documents + "/inventory.db").c_str(), &g_db));
  exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
       "CREATE TABLE items(id TEXT PRIMARY KEY, data BLOB);"
       "CREATE TABLE inventory(id TEXT PRIMARY KEY, itemId TEXT, createdAt TEXT, data BLOB);");
  copyBox("items", "INSERT INTO items VALUES(?1, ?2)", {});
  copyBox("inventory", "INSERT INTO inventory VALUES(?1, ?2, ?3, ?4)", {"itemId", "createdAt"});
  exec("CREATE INDEX byItem ON inventory(itemId, createdAt); ANALYZE;");

  sqlite3_stmt* s = nullptr;
  check(g_db, sqlite3_prepare_v2(g_db,
                                 "SELECT itemId, count(*) c FROM inventory GROUP BY itemId"
                                 " ORDER BY c DESC LIMIT 1",
                                 -1, &s, nullptr));
  check(g_db, sqlite3_step(s));
  g_busiest = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
  g_busiestCount = sqlite3_column_int64(s, 1);
  sqlite3_finalize(s);
}

template <typename R>
std::vector<R> rowsOf(const char* sql, const std::vector<std::string>& args) {
  sqlite3_stmt* s = nullptr;
  check(g_db, sqlite3_prepare_v2(g_db, sql, -1, &s, nullptr));
  for (size_t i = 0; i < args.size(); ++i)
    sqlite3_bind_text(s, static_cast<int>(i + 1), args[i].data(), static_cast<int>(args[i].size()), SQLITE_STATIC);
  std::vector<R> out;
  while (sqlite3_step(s) == SQLITE_ROW) {
    const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(s, 0));
    vorn::ByteReader reader(bytes, static_cast<size_t>(sqlite3_column_bytes(s, 0)), adapters());
    out.push_back(R::fromJson(reader.read().asMap()));
  }
  sqlite3_finalize(s);
  return out;
}

template <typename Box, typename Anchor>
void compare(benchmark::State& state, const char* row, Box box, Anchor anchor) {
  openShop();
  size_t boxCount = box().size(), anchorCount = anchor().size();  // once, untimed
  double boxSeconds = 0, anchorSeconds = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    boxCount = box().size();
    boxSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    start = Clock::now();
    anchorCount = anchor().size();
    anchorSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    ++runs;
  }
  if (boxCount != anchorCount) {
    state.SkipWithError(("different results: " + std::to_string(boxCount) + " and " +
                         std::to_string(anchorCount)).c_str());
  }
  Timing& t = timing(row);
  t.box = boxSeconds / static_cast<double>(runs);
  t.sqlite = anchorSeconds / static_cast<double>(runs);
  t.note = std::to_string(boxCount) + " records";
  state.counters["box_ms"] = t.box * 1e3;
  state.counters["sqlite_ms"] = t.sqlite * 1e3;
}

std::vector<Item> tracked(std::vector<Item> items) {
  std::erase_if(items, [](const Item& i) { return !i.trackStock; });
  return items;
}

void BM_PageList(benchmark::State& state) {
  compare(state, "page list: newest 100 products, tracked kept",
          [] { return tracked(awaitTask(dataInventoryRecords().latestItems(100))); },
          [] { return tracked(rowsOf<Item>("SELECT data FROM items ORDER BY id DESC LIMIT 100", {})); });
}

void BM_History(benchmark::State& state) {
  compare(state, "movement history of the busiest product",
          [] { return awaitTask(dataInventoryRecords().movementsOf(g_busiest)); },
          [] {
            return rowsOf<Inventory>(
                "SELECT data FROM inventory WHERE itemId = ?1 ORDER BY createdAt DESC", {g_busiest});
          });
}

// SQLite's adjustment: the product read, its stock raised by 1, product and
// movement written in one synced transaction.
void sqliteAdjust(const Adjuster& by) {
  exec("BEGIN IMMEDIATE");
  Item item = rowsOf<Item>("SELECT data FROM items WHERE id = ?1", {g_busiest}).at(0);
  const Instant at = now();
  Item changed = item.copyWith(adjustedStock(InventoryType::stockIn, item.stock, 1), at);
  const Inventory movement = adjustmentMovement(
      item, Adjustment{.type = InventoryType::stockIn, .quantity = 1}, by, generateId(), at);
  const auto write = [](const char* sql, const std::vector<std::string>& texts, const vorn::Map& map) {
    vorn::ByteWriter writer(adapters());
    writer.write(vorn::Value(map));
    const vorn::Bytes bytes = writer.toBytes();
    sqlite3_stmt* s = nullptr;
    check(g_db, sqlite3_prepare_v2(g_db, sql, -1, &s, nullptr));
    int column = 1;
    for (const std::string& t : texts)
      sqlite3_bind_text(s, column++, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(s, column, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    check(g_db, sqlite3_step(s));
    sqlite3_finalize(s);
  };
  write("INSERT OR REPLACE INTO items VALUES(?1, ?2)", {changed.id}, changed.toJson());
  write("INSERT INTO inventory VALUES(?1, ?2, ?3, ?4)",
        {movement.id, movement.itemId, "t"}, movement.toJson());
  exec("COMMIT");
}

void BM_AdjustmentSave(benchmark::State& state) {
  openShop();
  const Adjuster by{.storeId = "store", .userId = "user", .userName = "Marta"};
  const InventoryRecords records = dataInventoryRecords();
  double boxSeconds = 0, anchorSeconds = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    awaitTask(storeAdjustment(records, g_busiest,
                              Adjustment{.type = InventoryType::stockIn, .quantity = 1}, by));
    boxSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    start = Clock::now();
    sqliteAdjust(by);
    anchorSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    ++runs;
  }
  Timing& t = timing("adjustment save, synced");
  t.box = boxSeconds / static_cast<double>(runs);
  t.sqlite = anchorSeconds / static_cast<double>(runs);
  t.note = "product and movement";
  state.counters["box_ms"] = t.box * 1e3;
  state.counters["sqlite_ms"] = t.sqlite * 1e3;
}

std::string ms(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, seconds < 0.01 ? "%.2f ms" : "%.1f ms", seconds * 1e3);
  return text;
}

void printTable() {
  std::printf("\n%lld movements; the busiest product has %lld\n", static_cast<long long>(g_movements),
              static_cast<long long>(g_busiestCount));
  std::printf("\n| Row | Box store (data layer) | SQLite, indexed | SQLite / box | |\n|---|---|---|---|---|\n");
  for (const std::string& row : g_rows) {
    const Timing& t = g_table[row];
    char ratio[32] = "–";
    if (t.sqlite > 0 && t.box > 0) std::snprintf(ratio, sizeof ratio, "%.2f×", t.sqlite / t.box);
    std::printf("| %s | %s | %s | %s | %s |\n", row.c_str(), ms(t.box).c_str(), ms(t.sqlite).c_str(),
                ratio, t.note.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  testing::ensureApplication();
  benchmark::Initialize(&argc, argv);
  const char* base = std::getenv("STORE_BENCH_DIR");
  std::string pattern = std::string(base && *base ? base : "/var/tmp") + "/inventory-bench-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  g_base = pattern;
  benchmark::RegisterBenchmark("page_list", BM_PageList)->Unit(benchmark::kMillisecond)->MinTime(1.0);
  benchmark::RegisterBenchmark("movement_history", BM_History)->Unit(benchmark::kMillisecond)->MinTime(1.0);
  benchmark::RegisterBenchmark("adjustment_save", BM_AdjustmentSave)->Unit(benchmark::kMillisecond)->Iterations(50);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  sqlite3_close(g_db);
  vorn::Vorn::instance().close();
  std::error_code ignored;
  fs::remove_all(g_base, ignored);
  printTable();
  return 0;
}
