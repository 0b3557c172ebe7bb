// The reads that the sales pages make, on a box of 100,000 sales: one day
// (between), one cashier's newest (byUser), a typed search (search) and the
// newest 100 (latest). Targets on a desktop PC: latest under 1 ms, between
// under 20 ms, search under 50 ms.
//
// The sales are a year of a shop with ten cashiers, about 274 a day, each
// with one to four lines and one payment, in a temporary Documents folder.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <chrono>
#include <random>

#include "data/await_task.h"
#include "data/iso8601.h"
#include "data/offline_db.h"
#include "data/record_id.h"
#include "data/sales_repositories.h"
#include "data/storage_service.h"
#include "store/key_order.h"

namespace sorvanta {
namespace {

using namespace std::chrono;
using testing::awaitTask;

constexpr int kSales = 100'000;
constexpr int kUsers = 10;
const Instant kStart = Instant(sys_days(year(2024) / January / 1));
const Instant kEnd = Instant(sys_days(year(2025) / January / 1));

const char* const kNames[kUsers] = {"Ana",   "Bruno", "Carla", "Davi", "Elisa",
                                    "Fabio", "Gabi",  "Hugo",  "Iris", "Joao"};
const char* const kProducts[] = {"Coca-Cola 2L", "Pão Francês", "Leite Integral 1L",
                                 "Arroz 5kg",    "Feijão 1kg",  "Café 500g"};

std::string userId(int i) { return "6650" + std::string(18, '0') + std::to_string(10 + i); }

struct Shop {
  QTemporaryDir documents;

  Shop() {
    testing::ensureApplication();
    StorageService::setDocumentsFolder(documents.path());
    awaitTask(OfflineDB::init());
    std::mt19937 rng(42);
    RecordIdGenerator ids({9, 8, 7, 6, 5}, 0);
    const auto step = (kEnd - kStart) / kSales;
    std::vector<std::pair<vorn::BoxKey, vorn::Value>> batch;
    batch.reserve(kSales);
    for (int n = 0; n < kSales; ++n) {
      const Instant t = kStart + step * n;
      const int u = static_cast<int>(rng() % kUsers);
      char number[16];
      std::snprintf(number, sizeof number, "S-%06d", n + 1);
      Sale s{.id = ids.next(t).toHexString(),
             .saleNumber = number,
             .storeId = "store",
             .shiftId = "shift",
             .userId = userId(u),
             .userName = kNames[u],
             .posId = "t1",
             .posName = "Terminal 1",
             .status = SaleStatus::paid,
             .createdAt = t};
      const int lines = 1 + static_cast<int>(rng() % 4);
      for (int l = 0; l < lines; ++l) {
        const char* product = kProducts[rng() % std::size(kProducts)];
        s.items.push_back(SaleItem{.id = ids.next(t).toHexString(),
                                   .productId = "p",
                                   .itemName = product,
                                   .price = 7.5,
                                   .quantity = 2,
                                   .taxAmount = 1.2});
        s.subtotal += 15.0;
      }
      s.total = s.subtotal;
      s.payments.push_back(PaymentSummary{.type = "cash", .name = "Dinheiro", .amount = s.total});
      batch.emplace_back(s.id, s.toJson());
    }
    OfflineDB::box("sales")->putAll(std::move(batch));
  }
};

Shop& shop() {
  static Shop s;
  return s;
}

void BM_LatestHundred(benchmark::State& state) {
  shop();
  for (auto _ : state) {
    auto sales = awaitTask(SaleRepository::latest());
    benchmark::DoNotOptimize(sales);
  }
}
BENCHMARK(BM_LatestHundred)->Unit(benchmark::kMillisecond);

void BM_BetweenOneDay(benchmark::State& state) {
  shop();
  const Instant day = kStart + days(200);
  size_t found = 0;
  for (auto _ : state) {
    auto sales =
        awaitTask(SaleRepository::between(day, day + hours(23) + minutes(59) + seconds(59)));
    found = sales.size();
  }
  state.counters["sales"] = static_cast<double>(found);
}
BENCHMARK(BM_BetweenOneDay)->Unit(benchmark::kMillisecond);

void BM_ByUser(benchmark::State& state) {
  shop();
  for (auto _ : state) {
    auto sales = awaitTask(SaleRepository::byUser(userId(3)));
    benchmark::DoNotOptimize(sales);
  }
}
BENCHMARK(BM_ByUser)->Unit(benchmark::kMillisecond);

// A typed sale number: a handful of matches.
void BM_SearchSaleNumber(benchmark::State& state) {
  shop();
  size_t found = 0;
  for (auto _ : state) found = awaitTask(SaleRepository::search("s-04217", std::nullopt)).size();
  state.counters["sales"] = static_cast<double>(found);
}
BENCHMARK(BM_SearchSaleNumber)->Unit(benchmark::kMillisecond);

// A cashier's name within that cashier's sales: every sale of the user.
void BM_SearchUserName(benchmark::State& state) {
  shop();
  size_t found = 0;
  for (auto _ : state) found = awaitTask(SaleRepository::search("davi", userId(3))).size();
  state.counters["sales"] = static_cast<double>(found);
}
BENCHMARK(BM_SearchUserName)->Unit(benchmark::kMillisecond);

// The floor of any query on the box: visit every sale and compare its
// "createdAt" text with the bounds of one day, with nothing else done.
void BM_FloorScanAndCompare(benchmark::State& state) {
  shop();
  const auto box = OfflineDB::box("sales");
  const std::string from = "2024-07-19T00:00:00.000";
  const std::string to = "2024-07-19T23:59:59.999999";
  for (auto _ : state) {
    size_t n = 0;
    for (const vorn::Value& sale : box->values()) {
      const vorn::Value* t = sale.asMap().find(std::string_view("createdAt"));
      n += vorn::compareUtf16Order(t->asString(), from) >= 0 &&
           vorn::compareUtf16Order(t->asString(), to) <= 0;
    }
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_FloorScanAndCompare)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sorvanta

BENCHMARK_MAIN();
