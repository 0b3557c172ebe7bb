// completeSale of a 3-, 20- and 200-line cart on the local box store, timed
// from the press to the stored sale with every line's stock and movement:
// one group write (the sale, the lowered products and their movements)
// whose commit is one synced journal record. Each row counts the fdatasync
// and fsync calls per sale. Target: the 20-line cart under 50 ms.
//
// Beside it, SQLite (WAL, synchronous=FULL, so a committed transaction is
// durable as a stored sale is) does the same transaction on the same
// records: the sale-number look-up (indexed), each product read, decoded,
// lowered and written back, a movement per line and the sale, in one
// BEGIN ... COMMIT; its syncs are counted the same way.
//
// The stores live under $POS_BENCH_DIR (default /var/tmp), which must be on
// a real disk. $POS_BENCH_PRODUCTS sets the catalogue's size (5,000): a
// small catalogue's products are written over at nearly every sale. The
// later rows run the same checkouts after a year of sales (100,000, about
// 274 a day) has been put into the box "sales", where the sale number's
// look-up searches.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "app/core/session_controller.h"
#include "data/await_task.h"
#include "data/catalog_repositories.h"
#include "data/offline_db.h"
#include "data/record_id.h"
#include "data/sales_repositories.h"
#include "data/storage_service.h"
#include "data/time_zone.h"
#include "pos/pos_controller.h"
#include "pos/pos_records.h"
#include "pos/sale_builder.h"
#include "store/byte_reader.h"
#include "store/byte_writer.h"
#include "store/type_adapters.h"
#include "sync_counter.h"

#ifdef SORVANTA_BENCH_SQLITE
#include <sqlite3.h>
#endif

namespace sorvanta {
namespace {

using namespace std::chrono;
using testing::awaitTask;

// A shop's catalogue ($POS_BENCH_PRODUCTS products, 5,000 when unset); carts
// take their lines from the first 200 of them (all of a smaller one).
int catalogueSize() {
  const char* size = std::getenv("POS_BENCH_PRODUCTS");
  const int n = size ? std::atoi(size) : 0;
  return n > 0 ? n : 5000;
}
const int kProducts = catalogueSize();
const int kCartProducts = std::min(kProducts, 200);
// 10:00 local time (UTC-3) on 7 March 2026.
const Instant kNow = Instant(sys_days(year(2026) / March / 7) + hours(13));

QString benchFolder() {
  const char* dir = std::getenv("POS_BENCH_DIR");
  return QString::fromLocal8Bit(dir ? dir : "/var/tmp");
}

struct Shop {
  FixedOffsetTimeZone zone{hours(-3)};
  ScopedTimeZone scopedZone{zone};
  ManualClock clock{kNow};
  ScopedClock scopedClock{clock};
  QTemporaryDir documents{benchFolder() + "/checkout_bench-XXXXXX"};
  SessionController session;
  std::vector<Item> items;
  bool yearOfSales = false;

  Shop() {
    testing::ensureApplication();
    StorageService::setDocumentsFolder(documents.path());
    awaitTask(OfflineDB::init());
    session.setStore(Store{.id = generateId(),
                           .name = "Shop",
                           .taxRate = 16,
                           .countryCode = "BR",
                           .currencyCode = "BRL"});
    session.setCurrentUser(User{.id = generateId(), .name = "Bruna"});
    session.setCurrentShift(CashRegister{.id = generateId(), .posId = "t1", .posName = "Caixa 1"});
    session.setCurrentDevice(POSDevice{.id = "t1", .name = "Caixa 1"});
    for (int i = 0; i < kProducts; ++i) {
      const bool weighed = i % 2 == 1;
      Item item{.id = generateId(),
                .storeId = session.currentStore()->id,
                .name = "Product " + std::to_string(i),
                .barcode = "789" + std::to_string(100000 + i),
                .price = 3.5 + i,
                .cost = 2,
                .stock = 1'000'000'000,
                .trackStock = true,
                .soldBy = weighed ? SoldBy::fraction : SoldBy::each,
                .unitDisplay = weighed ? std::optional(UnitDisplay::kg) : std::nullopt,
                .isActive = true,
                .createdAt = kNow - days(400)};
      items.push_back(item);
    }
    awaitTask(ItemRepository::saveAll(items));
  }

  // A year of sales up to today, put in one batch.
  void addYearOfSales() {
    if (yearOfSales) return;
    yearOfSales = true;
    constexpr int kSales = 100'000;
    RecordIdGenerator ids({9, 8, 7, 6, 5}, 0);
    const Instant start = kNow - days(365);
    const auto step = (kNow - start) / kSales;
    std::vector<std::pair<vorn::BoxKey, vorn::Value>> batch;
    batch.reserve(kSales);
    for (int n = 0; n < kSales; ++n) {
      const Instant t = start + step * n;
      char number[16];
      std::snprintf(number, sizeof number, "S-%06d", n);
      Sale s{.id = ids.next(t).toHexString(),
             .saleNumber = number,
             .storeId = "store",
             .shiftId = "shift",
             .userId = "user",
             .userName = "Bruna",
             .posId = "t1",
             .posName = "Caixa 1",
             .status = SaleStatus::paid,
             .createdAt = t};
      s.items.push_back(SaleItem{.id = ids.next(t).toHexString(),
                                 .productId = items[n % kCartProducts].id,
                                 .itemName = items[n % kCartProducts].name,
                                 .price = 7.5,
                                 .quantity = 2,
                                 .taxAmount = 2.4});
      s.subtotal = 15;
      s.taxTotal = 2.4;
      s.total = 17.4;
      s.payments.push_back(PaymentSummary{.type = "cash", .name = "Dinheiro", .amount = 17.4});
      batch.emplace_back(s.id, s.toJson());
    }
    OfflineDB::box("sales")->putAll(std::move(batch));
  }
};

Shop& shop() {
  static Shop s;
  return s;
}

// A cart of `lines` lines as the benchmark rings it up.
// Without the look-up: every drawn sale number counts as free.
std::unique_ptr<PosController> ringUp(Shop& s, int lines, bool lookUpNumber = true) {
  PosServices services;
  services.session = &s.session;
  if (!lookUpNumber) {
    services.records.saleNumberTaken = [](std::string, Instant, Instant) -> QCoro::Task<bool> { co_return false; };
  }
  // The application's records for every step not replaced above.
  services.records = withDataDefaults(std::move(services.records));
  auto pos = std::make_unique<PosController>(std::move(services));
  for (int i = 0; i < lines; ++i) {
    const Item& item = s.items[static_cast<size_t>(i % kCartProducts)];
    if (item.soldBy == SoldBy::fraction) {
      pos->addWeighedItem(item, 0.25 + 0.125 * i);
    } else {
      pos->addProduct(item);
    }
  }
  pos->addPayment("cash", "Dinheiro", pos->total());
  return pos;
}

// Syncs made while the timed part of the rows ran, per iteration.
void reportSyncs(benchmark::State& state, const benchsync::SyncCount& before) {
  const benchsync::SyncCount after = benchsync::syncCount();
  const double n = static_cast<double>(state.iterations());
  state.counters["fdatasync/sale"] = static_cast<double>(after.fdatasyncs - before.fdatasyncs) / n;
  state.counters["fsync/sale"] = static_cast<double>(after.fsyncs - before.fsyncs) / n;
}

void runCheckouts(benchmark::State& state, bool lookUpNumber = true) {
  Shop& s = shop();
  const int lines = static_cast<int>(state.range(0));
  const benchsync::SyncCount before = benchsync::syncCount();
  for (auto _ : state) {
    state.PauseTiming();
    auto pos = ringUp(s, lines, lookUpNumber);
    state.ResumeTiming();
    const std::optional<Sale> sale = awaitTask(pos->completeSale(pos->total(), 0));
    if (!sale) state.SkipWithError("checkout failed");
    state.PauseTiming();
    pos.reset();
    state.ResumeTiming();
  }
  reportSyncs(state, before);
  state.counters["records"] = 1 + 2 * lines;
}

void BM_CompleteSale(benchmark::State& state) { runCheckouts(state); }
BENCHMARK(BM_CompleteSale)->Arg(3)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

// The sale's write alone: the products read and the group written, the
// sale-number look-up left out (its cost grows with the day's sales until
// sales are indexed by number).
void BM_StoreSale(benchmark::State& state) { runCheckouts(state, false); }
BENCHMARK(BM_StoreSale)->Arg(3)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_CompleteSaleAfterAYearOfSales(benchmark::State& state) {
  shop().addYearOfSales();
  runCheckouts(state);
}
BENCHMARK(BM_CompleteSaleAfterAYearOfSales)->Arg(3)->Arg(20)->Unit(benchmark::kMillisecond);

// The sale number's look-up alone, on the year of sales.
void BM_SaleNumberLookUp(benchmark::State& state) {
  shop().addYearOfSales();
  const DayRange day = localDayOf(kNow);
  for (auto _ : state) {
    benchmark::DoNotOptimize(awaitTask(isSaleNumberTaken("260307-QQQ", day.first, day.last)));
  }
}
BENCHMARK(BM_SaleNumberLookUp)->Unit(benchmark::kMillisecond);

#ifdef SORVANTA_BENCH_SQLITE

// The same shop in SQLite: one table per box, the records as the box store
// encodes them, the sale number indexed.
class SqliteShop {
 public:
  SqliteShop() : registry_(vorn::AdapterRegistry::withBuiltIns()) {
    Shop& s = shop();
    const std::string path = (s.documents.path() + "/checkout.sqlite").toStdString();
    check(sqlite3_open(path.c_str(), &db_));
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=FULL");
    exec("CREATE TABLE items(k TEXT PRIMARY KEY, v BLOB)");
    exec("CREATE TABLE inventory(k TEXT PRIMARY KEY, v BLOB)");
    exec("CREATE TABLE sales(k TEXT PRIMARY KEY, saleNumber TEXT, v BLOB)");
    exec("CREATE INDEX sales_number ON sales(saleNumber)");
    readItem_ = prepare("SELECT v FROM items WHERE k = ?");
    writeItem_ = prepare("INSERT OR REPLACE INTO items VALUES(?, ?)");
    addMovement_ = prepare("INSERT INTO inventory VALUES(?, ?)");
    addSale_ = prepare("INSERT INTO sales VALUES(?, ?, ?)");
    numberTaken_ = prepare("SELECT 1 FROM sales WHERE saleNumber = ?");
    exec("BEGIN");
    for (const Item& item : s.items) put(writeItem_, item.id, item.toJson());
    exec("COMMIT");
  }
  ~SqliteShop() {
    for (sqlite3_stmt* st : {readItem_, writeItem_, addMovement_, addSale_, numberTaken_}) sqlite3_finalize(st);
    sqlite3_close(db_);
  }

  // A year of sales, as the box store's rows hold after addYearOfSales.
  void addYearOfSales() {
    if (yearOfSales_) return;
    yearOfSales_ = true;
    exec("BEGIN");
    const auto box = OfflineDB::box("sales");
    for (const vorn::ValueView& v : box->views()) {
      const Sale sale = Sale::fromJson(v.decode().asMap());
      sqlite3_reset(addSale_);
      bindText(addSale_, 1, sale.id);
      bindText(addSale_, 2, sale.saleNumber);
      bindBytes(addSale_, 3, encode(sale.toJson()));
      step(addSale_);
    }
    exec("COMMIT");
  }

  // The checkout of `sale` as one transaction.
  void checkout(const Sale& sale, bool lookUpNumber) {
    exec("BEGIN IMMEDIATE");
    sqlite3_reset(numberTaken_);
    bindText(numberTaken_, 1, sale.saleNumber);
    if (lookUpNumber && sqlite3_step(numberTaken_) == SQLITE_ROW) throw std::runtime_error("sale number taken");
    for (const SaleItem& line : sale.items) {
      sqlite3_reset(readItem_);
      bindText(readItem_, 1, line.productId);
      if (sqlite3_step(readItem_) != SQLITE_ROW) continue;
      const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(readItem_, 0));
      vorn::ByteReader reader(bytes, static_cast<size_t>(sqlite3_column_bytes(readItem_, 0)), registry_);
      const Item item = Item::fromJson(reader.read().asMap());
      if (!item.trackStock) continue;
      const int64_t taken = stockTakenBy(line, item.unitDisplay);
      put(writeItem_, item.id, item.copyWith(item.stock - taken, sale.createdAt).toJson());
      const Inventory movement = saleMovement(sale, item, taken);
      put(addMovement_, movement.id, movement.toJson());
    }
    sqlite3_reset(addSale_);
    bindText(addSale_, 1, sale.id);
    bindText(addSale_, 2, sale.saleNumber);
    bindBytes(addSale_, 3, encode(sale.toJson()));
    step(addSale_);
    exec("COMMIT");
  }

 private:
  std::vector<uint8_t> encode(const vorn::Map& map) {
    vorn::ByteWriter writer(registry_);
    writer.write(vorn::Value(map));
    return writer.toBytes();
  }
  void put(sqlite3_stmt* st, const std::string& key, const vorn::Map& map) {
    sqlite3_reset(st);
    bindText(st, 1, key);
    bindBytes(st, 2, encode(map));
    step(st);
  }
  static void bindText(sqlite3_stmt* st, int i, const std::string& text) {
    sqlite3_bind_text(st, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  static void bindBytes(sqlite3_stmt* st, int i, const std::vector<uint8_t>& bytes) {
    sqlite3_bind_blob(st, i, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
  }
  void step(sqlite3_stmt* st) {
    if (sqlite3_step(st) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
  }
  sqlite3_stmt* prepare(const char* sql) {
    sqlite3_stmt* st = nullptr;
    check(sqlite3_prepare_v2(db_, sql, -1, &st, nullptr));
    return st;
  }
  void exec(const char* sql) { check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr)); }
  void check(int rc) {
    if (rc != SQLITE_OK) throw std::runtime_error(db_ ? sqlite3_errmsg(db_) : "sqlite");
  }

  vorn::AdapterRegistry registry_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* readItem_ = nullptr;
  sqlite3_stmt* writeItem_ = nullptr;
  sqlite3_stmt* addMovement_ = nullptr;
  sqlite3_stmt* addSale_ = nullptr;
  sqlite3_stmt* numberTaken_ = nullptr;
  bool yearOfSales_ = false;
};

SqliteShop& sqliteShop() {
  static SqliteShop s;
  return s;
}

void runSqliteCheckouts(benchmark::State& state, bool lookUpNumber = true) {
  Shop& s = shop();
  SqliteShop& db = sqliteShop();
  const int lines = static_cast<int>(state.range(0));
  const CheckoutContext context{.user = *s.session.currentUser(),
                                .store = *s.session.currentStore(),
                                .shift = *s.session.currentShift(),
                                .device = *s.session.currentDevice()};
  static int64_t n = 0;  // sale numbers stay apart across rows
  const benchsync::SyncCount before = benchsync::syncCount();
  for (auto _ : state) {
    state.PauseTiming();
    auto pos = ringUp(s, lines);
    Sale sale = buildSale(pos->cart(), context, now(), pos->total(), 0);
    char number[16];
    std::snprintf(number, sizeof number, "260307-%06lld", static_cast<long long>(n++));
    sale.saleNumber = number;
    state.ResumeTiming();
    db.checkout(sale, lookUpNumber);
  }
  reportSyncs(state, before);
  state.counters["records"] = 1 + 2 * lines;
}

void BM_SqliteCheckout(benchmark::State& state) { runSqliteCheckouts(state); }
BENCHMARK(BM_SqliteCheckout)->Arg(3)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_SqliteStoreSale(benchmark::State& state) { runSqliteCheckouts(state, false); }
BENCHMARK(BM_SqliteStoreSale)->Arg(3)->Arg(20)->Unit(benchmark::kMillisecond);

void BM_SqliteCheckoutAfterAYearOfSales(benchmark::State& state) {
  shop().addYearOfSales();
  sqliteShop().addYearOfSales();
  runSqliteCheckouts(state);
}
BENCHMARK(BM_SqliteCheckoutAfterAYearOfSales)->Arg(3)->Arg(20)->Unit(benchmark::kMillisecond);

#endif  // SORVANTA_BENCH_SQLITE

}  // namespace
}  // namespace sorvanta

BENCHMARK_MAIN();
