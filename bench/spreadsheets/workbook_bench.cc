// The two heavy workbook actions, timed from start to end as the page runs
// them, with the longest time the event loop went without a turn (the
// window's worst freeze), beside SQLite doing the same work in the same run:
//
//   - importing 10,000 products (40 categories named, so 40 are created)
//     from an xlsx file into an empty store: the file read and decoded on a
//     worker, then per row the three look-ups, the rows stored in batches
//     of 200 (one durable write each).
//     SQLite: the same rows (already decoded) into a table items(id, name,
//     barcode, sku, categoryId, data) with an index on each field looked up
//     (barcode, sku, lower(name)) and a categories table indexed on
//     lower(name); per row the same look-ups and an insert, a transaction
//     per 200 rows as the import stores them, WAL with synchronous=FULL
//     (as durable as the box store's batch).
//   - exporting 100,000 sales (bench/shop: one to five lines each) to an
//     xlsx file: the box read in pages on the event loop, the workbook
//     built and written on a worker. SQLite: the sales in a table indexed
//     on createdAt, read in that order, decoded into Sale records, then the
//     same workbook written.
//
// Run from a Release build; stores go under $STORE_BENCH_DIR (default
// /var/tmp) and are removed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <xlsxwriter.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/await_task.h"
#include "data/offline_db.h"
#include "data/record_id.h"
#include "data/storage_service.h"
#include "shop_data.h"
#include "spreadsheets/cell_numbers.h"
#include "spreadsheets/product_workbook.h"
#include "spreadsheets/sales_export.h"
#include "spreadsheets/xlsx_writer.h"
#include "store/byte_reader.h"
#include "store/type_adapters.h"
#include "store/vorn.h"

namespace {

using namespace sorvanta;
using sorvanta::testing::awaitTask;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

std::string g_base;

// The longest gap between two turns of the event loop while it lives: a
// timer that fires every millisecond notes the time since its last firing.
class StallWatch {
 public:
  StallWatch() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const qint64 now = clock_.elapsed();
      longest_ = std::max(longest_, now - last_);
      last_ = now;
    });
    clock_.start();
    timer_.start(1);
  }
  qint64 longestMs() const { return std::max(longest_, clock_.elapsed() - last_); }

 private:
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ = 0;
  qint64 longest_ = 0;
};

void check(sqlite3* db, int rc) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
    throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db));
}

void openDataFolder(const std::string& documents) {
  vorn::Vorn::instance().close();
  vorn::Vorn::instance().init(std::nullopt);
  StorageService::resetForTesting();
  StorageService::setDocumentsFolder(QString::fromStdString(documents));
  awaitTask(OfflineDB::init());
}

WorkbookContext contextFor(const QString& pick, const QString& saveTo) {
  WorkbookContext c;
  c.language = QStringLiteral("en");
  c.currencyCode = QStringLiteral("BRL");
  c.currencySymbol = QStringLiteral("R$");
  c.dialogs.open = [pick](QString) -> QCoro::Task<std::optional<QString>> { co_return pick; };
  c.dialogs.save = [saveTo](QString, QString) -> QCoro::Task<std::optional<QString>> { co_return saveTo; };
  return c;
}

// ---- importing 10,000 products ------------------------------------------

constexpr int kProducts = 10000;
constexpr size_t kBatchRows = 200;  // rows per durable write, as the import stores them

std::vector<Item> productRows() {
  std::mt19937 random(7);
  std::vector<Item> items;
  for (int i = 0; i < kProducts; ++i) {
    Item item;
    item.id = std::to_string(i);
    item.name = "Product " + std::to_string(i) + (i % 3 ? " 500g" : " 1L");
    item.price = static_cast<double>(random() % 10000) / 100.0;
    item.cost = item.price * 0.6;
    item.stock = static_cast<int64_t>(random() % 500);
    item.trackStock = i % 7 != 0;
    item.categoryId = "c" + std::to_string(i % 40);
    item.barcode = std::to_string(7890000000000LL + i);
    item.sku = "SKU-" + std::to_string(i);
    item.description = "A product of the benchmark";
    items.push_back(item);
  }
  return items;
}

std::string productFile() {
  std::vector<Category> categories;
  for (int c = 0; c < 40; ++c) categories.push_back(Category{.id = "c" + std::to_string(c), .name = "Category " + std::to_string(c)});
  const std::string bytes = ProductImportExportService::exportWorkbook(
      productRows(), categories, ProductImportExportService::sheetTexts("en"),
      ProductImportExportService::yesNoTexts("en"));
  const std::string path = g_base + "/products.xlsx";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return path;
}

// SQLite's import of the same rows.
double sqliteImport(const std::string& folder, const std::vector<Item>& rows) {
  const std::string path = folder + "/import.db";
  sqlite3* db = nullptr;
  check(db, sqlite3_open(path.c_str(), &db));
  check(db, sqlite3_exec(db,
                         "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                         "CREATE TABLE items(id TEXT PRIMARY KEY, name TEXT, barcode TEXT, sku TEXT,"
                         " categoryId TEXT, data BLOB);"
                         "CREATE INDEX byBarcode ON items(lower(barcode));"
                         "CREATE INDEX bySku ON items(lower(sku));"
                         "CREATE INDEX byName ON items(lower(name));"
                         "CREATE TABLE categories(id TEXT PRIMARY KEY, name TEXT);"
                         "CREATE INDEX byCategoryName ON categories(lower(name));",
                         nullptr, nullptr, nullptr));
  sqlite3_stmt *byBarcode, *bySku, *byName, *category, *addCategory, *insert;
  check(db, sqlite3_prepare_v2(db, "SELECT id FROM items WHERE lower(barcode)=lower(?1)", -1, &byBarcode, nullptr));
  check(db, sqlite3_prepare_v2(db, "SELECT id FROM items WHERE lower(sku)=lower(?1)", -1, &bySku, nullptr));
  check(db, sqlite3_prepare_v2(db, "SELECT id FROM items WHERE lower(name)=lower(?1)", -1, &byName, nullptr));
  check(db, sqlite3_prepare_v2(db, "SELECT id FROM categories WHERE lower(name)=lower(?1)", -1, &category, nullptr));
  check(db, sqlite3_prepare_v2(db, "INSERT INTO categories VALUES(?1, ?2)", -1, &addCategory, nullptr));
  check(db, sqlite3_prepare_v2(db, "INSERT INTO items VALUES(?1, ?2, ?3, ?4, ?5, ?6)", -1, &insert, nullptr));
  auto found = [](sqlite3_stmt* s, const std::string& text) {
    sqlite3_bind_text(s, 1, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    const bool hit = sqlite3_step(s) == SQLITE_ROW;
    sqlite3_reset(s);
    return hit;
  };
  const auto start = Clock::now();
  size_t inTransaction = 0;
  check(db, sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
  for (const Item& row : rows) {
    if (inTransaction++ == kBatchRows) {
      check(db, sqlite3_exec(db, "COMMIT; BEGIN", nullptr, nullptr, nullptr));
      inTransaction = 1;
    }
    const std::string categoryName = "Category " + row.categoryId->substr(1);
    std::string categoryId = categoryName;
    if (!found(category, categoryName)) {
      sqlite3_bind_text(addCategory, 1, categoryId.data(), -1, SQLITE_STATIC);
      sqlite3_bind_text(addCategory, 2, categoryName.data(), -1, SQLITE_STATIC);
      check(db, sqlite3_step(addCategory));
      sqlite3_reset(addCategory);
    }
    if (found(byBarcode, *row.barcode) || found(bySku, *row.sku) || found(byName, row.name)) continue;
    const std::string id = RecordId::create().toHexString();
    const std::string data = row.name + *row.barcode + *row.sku;  // the record's bytes stand-in
    sqlite3_bind_text(insert, 1, id.data(), -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 2, row.name.data(), -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 3, row.barcode->data(), -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 4, row.sku->data(), -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 5, categoryId.data(), -1, SQLITE_STATIC);
    sqlite3_bind_blob(insert, 6, data.data(), static_cast<int>(data.size()), SQLITE_STATIC);
    check(db, sqlite3_step(insert));
    sqlite3_reset(insert);
  }
  check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  for (sqlite3_stmt* s : {byBarcode, bySku, byName, category, addCategory, insert}) sqlite3_finalize(s);
  sqlite3_close(db);
  return seconds;
}

void BM_ImportProducts(benchmark::State& state) {
  const std::string file = productFile();
  const std::vector<Item> rows = productRows();
  static int round = 0;  // each repetition runs this function anew
  for (auto _ : state) {
    const std::string documents = g_base + "/import-" + std::to_string(round++);
    fs::create_directories(documents);
    openDataFolder(documents);
    if (awaitTask(OfflineDB::count("items")) != 0) {
      state.SkipWithError(("the store is not empty: " + StorageService::databaseDir().toStdString()).c_str());
      return;
    }
    StallWatch watch;
    const auto start = Clock::now();
    const std::optional<ImportCounts> counts = awaitTask(ProductImportExportService::importFromFile(
        contextFor(QString::fromStdString(file), {}), "store"));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!counts || counts->imported != kProducts || counts->categoriesCreated != 40) {
      const std::string what =
          counts ? "imported " + std::to_string(counts->imported) + ", updated " +
                       std::to_string(counts->updated) + ", categories " +
                       std::to_string(counts->categoriesCreated)
                 : std::string("cancelled");
      state.SkipWithError(("the import did not create every product: " + what).c_str());
      return;
    }
    state.SetIterationTime(seconds);
    state.counters["max_stall_ms"] = static_cast<double>(watch.longestMs());
    const double anchor = sqliteImport(documents, rows);
    state.counters["sqlite_s"] = anchor;
    state.counters["box_over_sqlite"] = seconds / anchor;
  }
}
BENCHMARK(BM_ImportProducts)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- exporting 100,000 sales -------------------------------------------

const vorn::AdapterRegistry& adapters() {
  static const vorn::AdapterRegistry r = vorn::AdapterRegistry::withBuiltIns();
  return r;
}

std::string g_shop;
sqlite3* g_sales = nullptr;

void openSalesShop() {
  if (!g_shop.empty()) {
    openDataFolder(g_shop);
    return;
  }
  g_shop = g_base + "/shop";
  shopdata::ShopOptions options;
  options.sales = 100000;
  shopdata::writeShop(g_shop, options);
  openDataFolder(g_shop);
  check(g_sales, sqlite3_open((g_shop + "/sales.db").c_str(), &g_sales));
  check(g_sales, sqlite3_exec(g_sales,
                              "PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF;"
                              "CREATE TABLE sales(id TEXT PRIMARY KEY, createdAt TEXT, data BLOB);",
                              nullptr, nullptr, nullptr));
  sqlite3_stmt* insert = nullptr;
  check(g_sales, sqlite3_prepare_v2(g_sales, "INSERT INTO sales VALUES(?1, ?2, ?3)", -1, &insert, nullptr));
  check(g_sales, sqlite3_exec(g_sales, "BEGIN", nullptr, nullptr, nullptr));
  const auto box = OfflineDB::box("sales");
  const vorn::Box::Views all = box->views();
  for (auto it = all.begin(); it != all.end(); ++it) {
    const vorn::ValueView sale = *it;
    const std::string& id = it.key().asString();
    const std::string_view created = sale.find("createdAt")->text();
    sqlite3_bind_text(insert, 1, id.data(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, created.data(), static_cast<int>(created.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(insert, 3, sale.data(), static_cast<int>(sale.encodedSize()), SQLITE_TRANSIENT);
    check(g_sales, sqlite3_step(insert));
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  check(g_sales, sqlite3_exec(g_sales, "COMMIT; CREATE INDEX byTime ON sales(createdAt); ANALYZE;",
                              nullptr, nullptr, nullptr));
}

double sqliteExport(const std::string& path) {
  const auto start = Clock::now();
  sqlite3_stmt* s = nullptr;
  check(g_sales, sqlite3_prepare_v2(g_sales, "SELECT data FROM sales ORDER BY createdAt", -1, &s, nullptr));
  std::vector<Sale> sales;
  while (sqlite3_step(s) == SQLITE_ROW) {
    const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(s, 0));
    vorn::ByteReader reader(bytes, static_cast<size_t>(sqlite3_column_bytes(s, 0)), adapters());
    sales.push_back(Sale::fromJson(reader.read().asMap()));
  }
  sqlite3_finalize(s);
  const std::string bytes = SalesExportService::exportWorkbook(std::move(sales), "Sales", "Sale Items",
                                                               ExportFormat{"en", "BRL", "R$"});
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write " + path);
  f.write(bytes.data(), static_cast<qint64>(bytes.size()));
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_ExportSales(benchmark::State& state) {
  openSalesShop();
  const QString out = QString::fromStdString(g_base + "/sales.xlsx");
  for (auto _ : state) {
    StallWatch watch;
    const auto start = Clock::now();
    if (!awaitTask(SalesExportService::exportToFile(contextFor({}, out)))) {
      state.SkipWithError("not written");
      return;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    state.counters["max_stall_ms"] = static_cast<double>(watch.longestMs());
    state.counters["file_mb"] = static_cast<double>(QFile(out).size()) / 1e6;
    const double anchor = sqliteExport(g_base + "/sales-sqlite.xlsx");
    state.counters["sqlite_s"] = anchor;
    state.counters["box_over_sqlite"] = seconds / anchor;
  }
}
BENCHMARK(BM_ExportSales)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The worker's part of the export alone, on one thread: the 100,000 sales
// (read untimed) sorted, formatted and written as an xlsx file's bytes.
void BM_SalesWorkbookOnly(benchmark::State& state) {
  openSalesShop();
  const std::vector<Sale> sales = awaitTask(SalesExportRecords::data().getAll());
  for (auto _ : state) {
    const auto start = Clock::now();
    const std::string bytes = SalesExportService::exportWorkbook(sales, "Sales", "Sale Items",
                                                                 ExportFormat{"en", "BRL", "R$"});
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    state.counters["file_mb"] = static_cast<double>(bytes.size()) / 1e6;
  }
}
BENCHMARK(BM_SalesWorkbookOnly)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// libxlsxwriter alone writing the same cells as BM_WriterFloor into a file
// (constant memory, inline strings, its own deflate); seconds.
double libraryAlone(const std::string& path) {
  const auto start = Clock::now();
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
  const std::pair<const char*, int> sheets[] = {{"Sales", 15}, {"Sale Items", 10}};
  for (const auto& [name, columns] : sheets) {
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, name);
    const int rows = columns == 15 ? 100000 : 300000;
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) {
        worksheet_write_string(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), "R$123.45", nullptr);
      }
    }
  }
  if (workbook_close(workbook) != LXW_NO_ERROR) throw std::runtime_error("libxlsxwriter failed");
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The floor under it: our writer writing as many text cells (the 100,000
// sales' 15 and their 300,000 lines' 10) of one short money text, with no
// record read or formatted; beside libxlsxwriter alone writing them.
void BM_WriterFloor(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = Clock::now();
    xlsx::XlsxWriter writer;
    const std::vector<std::string> sale(15, "R$123.45");
    const std::vector<std::string> line(10, "R$123.45");
    writer.addSheet("Sales", {});
    for (int r = 0; r < 100000; ++r) writer.writeRow(xlsx::RowStyle::kRecord, sale);
    writer.addSheet("Sale Items", {});
    for (int r = 0; r < 300000; ++r) writer.writeRow(xlsx::RowStyle::kRecord, line);
    const std::string bytes = writer.finish();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    state.counters["file_mb"] = static_cast<double>(bytes.size()) / 1e6;
    const std::string path = g_base + "/floor.xlsx";
    const double anchor = libraryAlone(path);
    state.counters["library_s"] = anchor;
    state.counters["library_file_mb"] = static_cast<double>(fs::file_size(path)) / 1e6;
    state.counters["ours_over_library"] = seconds / anchor;
  }
}
BENCHMARK(BM_WriterFloor)->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const char* dir = std::getenv("STORE_BENCH_DIR");
  g_base = std::string(dir ? dir : "/var/tmp") + "/sorvanta-workbook-bench-" + std::to_string(::getpid());
  fs::create_directories(g_base);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (g_sales) sqlite3_close(g_sales);
  vorn::Vorn::instance().close();
  fs::remove_all(g_base);
  return 0;
}
