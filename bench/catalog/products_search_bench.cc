// The products page's search on the local box store, timed from the query
// to the table's first screen of rows and the count of every match
// (ProductsController::loadProducts -> the products' search index ->
// the first page of ProductTableModel), over 5,000 and 50,000 products;
// beside it the same question to SQLite with an index on each field asked
// (name, SKU, barcode) and the row's JSON as the value: the count of the
// matches and the first page of them in key order, decoded. Goal: under
// 20 ms at 5,000 and within 2x of that at 50,000.
//
// Rows (second argument): 0 the newest 100 (no text), 1 a word held by a
// tenth of the products, 2 a barcode (one product), 3 a text no product
// holds, 4 a text every product holds. BM_ProductsNextPage: the table's
// next page as it scrolls, on the search of row 4. The stores live under
// $CATALOG_BENCH_DIR (default /var/tmp).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/core/session_controller.h"
#include "catalog/products_controller.h"
#include "data/app_boxes.h"
#include "data/await_task.h"
#include "data/catalog_repositories.h"
#include "data/json_codec.h"
#include "data/offline_db.h"
#include "data/record_id.h"
#include "data/storage_service.h"
#include "store/vorn.h"

namespace sorvanta {
namespace {

using testing::awaitTask;

const char* const kWords[] = {"Arroz", "Feijao", "Cafe", "Leite", "Pao",
                              "Queijo", "Maca", "Suco", "Sabao", "Agua"};

QString benchFolder() {
  const char* dir = std::getenv("CATALOG_BENCH_DIR");
  return QString::fromLocal8Bit(dir ? dir : "/var/tmp");
}

std::string barcodeOf(int i) { return "789" + std::to_string(1000000 + i); }

// The texts asked, by row.
std::string query(int row, int products) {
  switch (row) {
    case 0: return "";
    case 1: return "queijo";
    case 2: return barcodeOf(products / 2);
    case 3: return "nada assim";
    default: return "sku-";
  }
}

void check(sqlite3* db, int rc) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db));
  }
}

struct Catalogue {
  QTemporaryDir documents{benchFolder() + "/products_search_bench-XXXXXX"};
  SessionController session;
  std::unique_ptr<ProductsController> controller;
  sqlite3* db = nullptr;

  explicit Catalogue(int products) {
    testing::ensureApplication();
    testing::useApplicationBoxes();
    StorageService::setDocumentsFolder(documents.path());
    awaitTask(OfflineDB::init());
    session.setStore(Store{.id = generateId(), .name = "Shop", .countryCode = "BR",
                           .currencyCode = "BRL", .currencySymbol = "R$"});
    session.setCurrentUser(User{.id = generateId(), .name = "Olga", .role = UserRole::owner});
    check(db, sqlite3_open((documents.path() + "/peer.sqlite").toStdString().c_str(), &db));
    check(db, sqlite3_exec(db,
                           "CREATE TABLE items(id TEXT PRIMARY KEY, name TEXT, sku TEXT, "
                           "barcode TEXT, value TEXT);"
                           "CREATE INDEX items_name ON items(name);"
                           "CREATE INDEX items_sku ON items(sku);"
                           "CREATE INDEX items_barcode ON items(barcode);",
                           nullptr, nullptr, nullptr));
    sqlite3_stmt* insert = nullptr;
    check(db, sqlite3_prepare_v2(db, "INSERT INTO items VALUES(?1, ?2, ?3, ?4, ?5)", -1, &insert,
                                 nullptr));
    check(db, sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
    std::vector<Item> batch;
    for (int i = 0; i < products; ++i) {
      Item item{.id = generateId(),
                .storeId = session.currentStore()->id,
                .name = std::string(kWords[i % 10]) + " " + std::to_string(i),
                .sku = "SKU-" + std::to_string(i),
                .barcode = barcodeOf(i),
                .price = 3.5 + i % 50,
                .cost = 2,
                .stock = i % 40,
                .trackStock = true,
                .isActive = true,
                .createdAt = now()};
      const std::string json = encodeJson(item.toJson());
      const std::string fields[] = {item.id, item.name, *item.sku, *item.barcode, json};
      for (int f = 0; f < 5; ++f) {
        sqlite3_bind_text(insert, f + 1, fields[f].data(), int(fields[f].size()), SQLITE_TRANSIENT);
      }
      check(db, sqlite3_step(insert));
      sqlite3_reset(insert);
      batch.push_back(std::move(item));
      if (batch.size() == 1000) awaitTask(ItemRepository::saveAll(std::exchange(batch, {})));
    }
    if (!batch.empty()) awaitTask(ItemRepository::saveAll(std::move(batch)));
    sqlite3_finalize(insert);
    check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    controller = std::make_unique<ProductsController>(&session, dataProductRecords(),
                                                      storedPictureFiles(), PageFeedback{});
  }
  ~Catalogue() {
    controller.reset();
    sqlite3_close(db);
    // The next store starts afresh in its own folder.
    vorn::Vorn::instance().close();
    vorn::Vorn::instance().init(std::nullopt);
    StorageService::resetForTesting();
    StorageService::setDocumentsFolder({});
  }
};

// The store of the size running; dropped before the process ends, while
// the application still lives.
std::map<int, std::unique_ptr<Catalogue>>& stores() {
  static std::map<int, std::unique_ptr<Catalogue>> made;
  return made;
}

Catalogue& catalogue(int products) {
  auto& made = stores();
  auto& slot = made[products];
  if (!slot) {
    made.clear();  // one store at a time
    made[products] = std::make_unique<Catalogue>(products);
    return *made[products];
  }
  return *slot;
}

void BM_ProductsSearchToRows(benchmark::State& state) {
  const int products = int(state.range(0));
  Catalogue& c = catalogue(products);
  const QString text = QString::fromStdString(query(int(state.range(1)), products));
  for (auto _ : state) {
    c.controller->setSearchQuery(text);
    awaitTask(c.controller->loadProducts());
    benchmark::DoNotOptimize(c.controller->count());
    state.PauseTiming();
    c.controller->setSearchQuery(QStringLiteral("reset"));
    state.ResumeTiming();
  }
  state.counters["rows"] = c.controller->count();
}

void BM_ProductsNextPage(benchmark::State& state) {
  const int products = int(state.range(0));
  Catalogue& c = catalogue(products);
  ProductTableModel& rows = *c.controller->rows();
  for (auto _ : state) {
    state.PauseTiming();
    c.controller->setSearchQuery(QString::fromStdString(query(4, products)));
    awaitTask(c.controller->loadProducts());
    state.ResumeTiming();
    rows.fetchMore({});
    benchmark::DoNotOptimize(rows.count());
  }
  state.counters["rows"] = rows.count();
}

void BM_SqliteSearch(benchmark::State& state) {
  const int products = int(state.range(0));
  Catalogue& c = catalogue(products);
  const std::string text = query(int(state.range(1)), products);
  const std::string like = "%" + text + "%";
  // The table's first page: the rows the box store's search makes.
  const std::string page = std::to_string(ProductTableModel::kPage);
  const std::string sql =
      text.empty() ? "SELECT value FROM items ORDER BY id DESC LIMIT 100"
                   : "SELECT value FROM items WHERE name LIKE ?1 OR sku LIKE ?1 OR "
                     "barcode LIKE ?1 ORDER BY id LIMIT " + page;
  sqlite3_stmt* s = nullptr;
  check(c.db, sqlite3_prepare_v2(c.db, sql.c_str(), -1, &s, nullptr));
  sqlite3_stmt* count = nullptr;
  check(c.db, sqlite3_prepare_v2(c.db,
                                 "SELECT count(*) FROM items WHERE name LIKE ?1 OR sku LIKE ?1 "
                                 "OR barcode LIKE ?1",
                                 -1, &count, nullptr));
  int64_t rows = 0;
  for (auto _ : state) {
    if (!text.empty()) {
      sqlite3_bind_text(count, 1, like.data(), int(like.size()), SQLITE_STATIC);
      check(c.db, sqlite3_step(count));
      rows = sqlite3_column_int64(count, 0);
      sqlite3_reset(count);
      sqlite3_bind_text(s, 1, like.data(), int(like.size()), SQLITE_STATIC);
    }
    int64_t made = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
      const auto* value = sqlite3_column_text(s, 0);
      benchmark::DoNotOptimize(decodeJson(std::string(reinterpret_cast<const char*>(value))));
      ++made;
    }
    if (text.empty()) rows = made;
    sqlite3_reset(s);
  }
  sqlite3_finalize(s);
  sqlite3_finalize(count);
  state.counters["rows"] = double(rows);
}

}  // namespace
}  // namespace sorvanta

// Each store size is built once: its rows of both kinds run together.
int main(int argc, char** argv) {
  for (int products : {5000, 50000}) {
    for (int row = 0; row < 5; ++row) {
      benchmark::RegisterBenchmark("BM_ProductsSearchToRows", sorvanta::BM_ProductsSearchToRows)
          ->Args({products, row})
          ->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark("BM_SqliteSearch", sorvanta::BM_SqliteSearch)
          ->Args({products, row})
          ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("BM_ProductsNextPage", sorvanta::BM_ProductsNextPage)
        ->Args({products})
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  sorvanta::stores().clear();
  benchmark::Shutdown();
  return 0;
}
