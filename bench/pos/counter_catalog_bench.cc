// The counter's catalogue and cart on the local box store, as the page
// sees them: a search text or a category chip, timed from the query to the
// product grid's rows (ProductListModel), over 5,000 products in 10
// categories; and the cart's totals for 200 lines. Target: a search or a
// category filter under 20 ms.
//
// The store lives in a temporary Documents folder under $POS_BENCH_DIR
// (default /var/tmp).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>

#include "app/core/session_controller.h"
#include "data/await_task.h"
#include "data/catalog_repositories.h"
#include "data/offline_db.h"
#include "data/record_id.h"
#include "data/storage_service.h"
#include "pos/cart.h"
#include "pos/counter_catalog.h"
#include "pos/pos_controller.h"
#include "pos/pos_test_support.h"

namespace sorvanta {
namespace {

using testing::awaitTask;

constexpr int kProducts = 5000;
constexpr int kCategories = 10;
const char* const kWords[] = {"Arroz", "Feijão", "Café", "Leite", "Pão",
                              "Queijo", "Maçã", "Suco", "Sabão", "Água"};

QString benchFolder() {
  const char* dir = std::getenv("POS_BENCH_DIR");
  return QString::fromLocal8Bit(dir ? dir : "/var/tmp");
}

struct Catalogue {
  QTemporaryDir documents{benchFolder() + "/counter_catalog_bench-XXXXXX"};
  SessionController session;
  std::vector<Category> categories;
  std::vector<Item> items;

  Catalogue() {
    testing::ensureApplication();
    StorageService::setDocumentsFolder(documents.path());
    awaitTask(OfflineDB::init());
    testing::fillSession(session);
    const std::string store = session.currentStore()->id;
    for (int c = 0; c < kCategories; ++c) {
      categories.push_back(Category{.id = generateId(), .storeId = store, .name = kWords[c],
                                    .sortOrder = c, .createdAt = now()});
      awaitTask(CategoryRepository::save(categories.back()));
    }
    std::vector<Item> batch;
    for (int i = 0; i < kProducts; ++i) {
      const int c = i % kCategories;
      Item item{.id = generateId(),
                .storeId = store,
                .name = std::string(kWords[c]) + " " + std::to_string(1000 + i),
                .categoryId = categories[size_t(c)].id,
                .sku = "SKU-" + std::to_string(i),
                .barcode = "789" + std::to_string(1000000 + i),
                .price = 1.5 + i % 97,
                .stock = i % 13 == 0 ? 0 : 50,
                .trackStock = true,
                .isActive = i % 50 != 0,
                .isFavorite = i % 40 == 0,
                .createdAt = now() - std::chrono::minutes(kProducts - i)};
      items.push_back(item);
    }
    awaitTask(ItemRepository::saveAll(items));
  }

  std::unique_ptr<PosController> controller() {
    PosServices services;
    services.session = &session;
    // The page's debounce is not part of the figure: loads are run here.
    services.searchTimer = std::make_unique<testing::ManualTimer>();
    auto pos = std::make_unique<PosController>(std::move(services));
    awaitTask(pos->loadCategories());
    return pos;
  }
};

Catalogue& catalogue() {
  static Catalogue c;
  return c;
}

// Runs until the controller's load has published (local reads finish
// without waiting, so this is at once).
void settle(PosController& pos) {
  while (pos.isLoading()) QCoreApplication::processEvents();
}

// Search texts: every product ("0" is in every barcode), one category's
// word, a number's digits, a barcode (one product).
const char* const kQueries[] = {"0", "Café", "12", "7891004321"};

void BM_SearchToRows(benchmark::State& state) {
  const std::string query = kQueries[state.range(0)];
  auto pos = catalogue().controller();
  for (auto _ : state) {
    state.PauseTiming();
    pos->setSearchQuery(QString());
    awaitTask(pos->loadProducts());  // the newest 100, as the page opens
    state.ResumeTiming();
    pos->setSearchQuery(QString::fromStdString(query));
    awaitTask(pos->loadProducts());
  }
  state.counters["rows"] = pos->productModel()->rowCount();
  state.SetLabel(query);
}
BENCHMARK(BM_SearchToRows)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The search of every product in its three steps: the box's search, the
// counter's order, the grid's rows (from the newest 100 to all).
void BM_SearchSteps(benchmark::State& state) {
  catalogue();
  const std::vector<Item> found = awaitTask(ItemRepository::search("0"));
  const std::vector<Item> ordered = counterProducts(found, std::nullopt);
  const std::vector<Item> newest = awaitTask(ItemRepository::latest(100));
  ProductListModel model;
  for (auto _ : state) {
    switch (state.range(0)) {
      case 0:
        benchmark::DoNotOptimize(awaitTask(ItemRepository::search("0")));
        break;
      case 1:
        benchmark::DoNotOptimize(counterProducts(found, std::nullopt));
        break;
      default:
        state.PauseTiming();
        model.setItems(counterProducts(newest, std::nullopt));
        state.ResumeTiming();
        model.setItems(ordered);
    }
  }
  const char* const steps[] = {"box search", "counter order", "grid rows"};
  state.SetLabel(steps[state.range(0)]);
}
BENCHMARK(BM_SearchSteps)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// A category chip: from every category to one, with the search text that
// lists every product (arg 1) or with none (arg 0: the newest 100).
void BM_CategoryFilterToRows(benchmark::State& state) {
  Catalogue& c = catalogue();
  auto pos = c.controller();
  if (state.range(0) == 1) pos->setSearchQuery(QStringLiteral("0"));
  const QString category = QString::fromStdString(c.categories[3].id);
  for (auto _ : state) {
    state.PauseTiming();
    pos->selectCategory(QString());
    settle(*pos);
    state.ResumeTiming();
    pos->selectCategory(category);
    settle(*pos);
  }
  state.counters["rows"] = pos->productModel()->rowCount();
  state.SetLabel(state.range(0) == 1 ? "over all 5,000" : "over the newest 100");
}
BENCHMARK(BM_CategoryFilterToRows)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

std::vector<Item> cartProducts() {
  std::vector<Item> out(catalogue().items.begin(), catalogue().items.begin() + 200);
  for (size_t i = 0; i < out.size(); i += 2) {
    out[i].soldBy = SoldBy::fraction;
    out[i].unitDisplay = UnitDisplay::kg;
  }
  return out;
}

// The totals of a 200-line cart (each line has its own product, half of
// them weighed) with a percentage discount.
void BM_CartTotals(benchmark::State& state) {
  Cart cart;
  const TaxSettings tax{.rate = 16, .type = TaxType::exclusive};
  int n = 0;
  for (const Item& item : cartProducts()) {
    if (item.soldBy == SoldBy::fraction) {
      cart.addWeighedItem(item, 0.25 + 0.125 * n++, tax);
    } else {
      cart.addProduct(item, tax);
    }
  }
  cart.setDiscountPreset(Discount{.id = "d", .name = "Promo", .value = 10,
                                  .type = DiscountType::percentage});
  for (auto _ : state) {
    benchmark::DoNotOptimize(cart.totals(TaxType::exclusive, "BRL"));
  }
  state.counters["lines"] = double(cart.lines().size());
}
BENCHMARK(BM_CartTotals)->Unit(benchmark::kMicrosecond);

// A tap on the plus of a line in that cart, through the controller: the
// line, the totals and every published number (the cart's rows, the
// grid's quantities) follow.
void BM_CartChangeThroughTheController(benchmark::State& state) {
  auto pos = catalogue().controller();
  awaitTask(pos->loadProducts());
  int n = 0;
  for (const Item& item : cartProducts()) {
    if (item.soldBy == SoldBy::fraction) {
      pos->addWeighedItem(item, 0.25 + 0.125 * n++);
    } else {
      pos->addProduct(item);
    }
  }
  int64_t quantity = 1;
  for (auto _ : state) {
    quantity = quantity == 1 ? 2 : 1;
    pos->setLineQuantity(199, quantity);
  }
  state.counters["lines"] = double(pos->cart().lines().size());
}
BENCHMARK(BM_CartChangeThroughTheController)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sorvanta

BENCHMARK_MAIN();
