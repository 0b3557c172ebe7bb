// completeSale of a 20-line and a 200-line cart on the local box store,
// timed from the press to the stored sale with every line's stock and
// movement: the sale, then the lowered products in one batch, then their
// movements in one batch, each append synced (fdatasync) before the next.
// Target: the 20-line cart under 50 ms.
//
// The store lives in a temporary Documents folder under $POS_BENCH_DIR
// (default /var/tmp), which must be on a real disk. The last rows run the
// same checkouts after a year of sales (100,000, about 274 a day) has been
// put into the box "sales", where the sale number's look-up searches.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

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

namespace sorvanta {
namespace {

using namespace std::chrono;
using testing::awaitTask;

constexpr int kProducts = 200;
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
      awaitTask(ItemRepository::save(item));
      items.push_back(item);
    }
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
                                 .productId = items[n % kProducts].id,
                                 .itemName = items[n % kProducts].name,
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

void runCheckouts(benchmark::State& state) {
  Shop& s = shop();
  const int lines = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    PosServices services;
    services.session = &s.session;
    auto pos = std::make_unique<PosController>(std::move(services));
    for (int i = 0; i < lines; ++i) {
      const Item& item = s.items[static_cast<size_t>(i % kProducts)];
      if (item.soldBy == SoldBy::fraction) {
        pos->addWeighedItem(item, 0.25 + 0.125 * i);
      } else {
        pos->addProduct(item);
      }
    }
    pos->addPayment("cash", "Dinheiro", pos->total());
    state.ResumeTiming();
    const std::optional<Sale> sale = awaitTask(pos->completeSale(pos->total(), 0));
    if (!sale) state.SkipWithError("checkout failed");
    state.PauseTiming();
    pos.reset();
    state.ResumeTiming();
  }
  state.counters["records"] = 1 + 2 * lines;
  state.counters["synced appends"] = 3;
}

void BM_CompleteSale(benchmark::State& state) { runCheckouts(state); }
BENCHMARK(BM_CompleteSale)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_CompleteSaleAfterAYearOfSales(benchmark::State& state) {
  shop().addYearOfSales();
  runCheckouts(state);
}
BENCHMARK(BM_CompleteSaleAfterAYearOfSales)->Arg(20)->Unit(benchmark::kMillisecond);

// The sale number's look-up alone, on the year of sales.
void BM_SaleNumberLookUp(benchmark::State& state) {
  shop().addYearOfSales();
  const DayRange day = localDayOf(kNow);
  for (auto _ : state) {
    benchmark::DoNotOptimize(awaitTask(isSaleNumberTaken("260307-QQQ", day.first, day.last)));
  }
}
BENCHMARK(BM_SaleNumberLookUp)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sorvanta

BENCHMARK_MAIN();
