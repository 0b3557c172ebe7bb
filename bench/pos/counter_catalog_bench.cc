// The counter's catalogue and cart on the local box store, as the page
// sees them: a search text or a category chip, timed from the query to the
// product grid's first screen of rows (ProductListModel's first page), over
// 5,000 and over 50,000 products in 10 categories in one run; the next page
// as the grid scrolls; the first making of the products' search index; and
// the cart's totals for 200 lines. Targets: a search or a category filter
// under 20 ms; the first screen at 50,000 products within 2x the time at
// 5,000 (the table at the end gives the ratios).
//
// The stores live in temporary Documents folders under $POS_BENCH_DIR
// (default /var/tmp).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "app/core/session_controller.h"
#include "data/app_boxes.h"
#include "data/await_task.h"
#include "data/catalog_repositories.h"
#include "data/offline_db.h"
#include "data/product_search_index.h"
#include "data/record_id.h"
#include "data/storage_service.h"
#include "pos/cart.h"
#include "pos/counter_catalog.h"
#include "pos/pos_controller.h"
#include "pos/pos_records.h"
#include "pos/pos_test_support.h"
#include "store/vorn.h"

namespace sorvanta {
namespace {

using testing::awaitTask;
using Clock = std::chrono::steady_clock;

constexpr int kCategories = 10;
const char* const kWords[] = {"Arroz", "Feijão", "Café", "Leite", "Pão",
                              "Queijo", "Maçã", "Suco", "Sabão", "Água"};

QString benchFolder() {
  const char* dir = std::getenv("POS_BENCH_DIR");
  return QString::fromLocal8Bit(dir ? dir : "/var/tmp");
}

struct Catalogue;
Catalogue* g_open = nullptr;

struct Catalogue {
  int products;
  QTemporaryDir documents{benchFolder() + "/counter_catalog_bench-XXXXXX"};
  SessionController session;
  std::vector<Category> categories;
  std::vector<Item> items;

  explicit Catalogue(int n) : products(n) {
    testing::ensureApplication();
    use();
    testing::fillSession(session);
    const std::string store = session.currentStore()->id;
    for (int c = 0; c < kCategories; ++c) {
      categories.push_back(Category{.id = generateId(), .storeId = store, .name = kWords[c],
                                    .sortOrder = c, .createdAt = now()});
      awaitTask(CategoryRepository::save(categories.back()));
    }
    for (int i = 0; i < products; ++i) {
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
                .createdAt = now() - std::chrono::minutes(products - i)};
      items.push_back(item);
    }
    awaitTask(ItemRepository::saveAll(items));
  }

  // Points the data layer at this catalogue's folder.
  void use() {
    if (g_open == this) return;
    vorn::Vorn::instance().close();
    StorageService::resetForTesting();
    StorageService::setDocumentsFolder(documents.path());
    testing::useApplicationBoxes();
    awaitTask(OfflineDB::init());
    g_open = this;
  }

  std::unique_ptr<PosController> controller() {
    use();
    PosServices services;
    services.session = &session;
    services.records = dataPosRecords();
    // The page's debounce is not part of the figure: loads are run here.
    services.searchTimer = std::make_unique<testing::ManualTimer>();
    auto pos = std::make_unique<PosController>(std::move(services));
    awaitTask(pos->loadCategories());
    return pos;
  }
};

Catalogue& catalogue(int products) {
  static std::map<int, std::unique_ptr<Catalogue>> made;
  auto& c = made[products];
  if (!c) c = std::make_unique<Catalogue>(products);
  c->use();
  return *c;
}

// The timed parts of a row, summed: wall time, and the CPU time of this
// thread (the machine is shared, so the wall time also holds the waits
// for a core; the CPU time does not).
struct Stopwatch {
  double wall = 0, cpu = 0;
  int64_t runs = 0;

  static double threadCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
  }
  template <typename Run>
  void time(Run run) {
    const double cpuStart = threadCpu();
    const auto start = Clock::now();
    run();
    wall += std::chrono::duration<double>(Clock::now() - start).count();
    cpu += threadCpu() - cpuStart;
    ++runs;
  }
};

// Rows of the table at the end: label -> products -> milliseconds (wall,
// CPU).
struct Figure {
  double wall = -1, cpu = -1;
};
std::vector<std::string> g_rows;
std::map<std::string, std::map<int, Figure>> g_table;

void record(benchmark::State& state, const std::string& row, int products, const Stopwatch& w) {
  if (!g_table.count(row)) g_rows.push_back(row);
  const Figure f{w.wall / double(w.runs) * 1e3, w.cpu / double(w.runs) * 1e3};
  g_table[row][products] = f;
  state.counters["ms"] = f.wall;
  state.counters["cpu_ms"] = f.cpu;
}

// Runs until the controller's load has published (local reads finish
// without waiting, so this is at once).
void settle(PosController& pos) {
  while (pos.isLoading()) QCoreApplication::processEvents();
}

// Search texts: every product ("0" is in every barcode), one category's
// word, a number's digits, a barcode (one product), a text found nowhere,
// two letters found nowhere.
const char* const kQueries[] = {"0", "Café", "12", "7891004321", "zzz", "qx"};
const char* const kQueryRows[] = {"search, every product", "search \"Café\" (a tenth)",
                                  "search \"12\"", "search by barcode (1 product)",
                                  "search found nowhere", "search of two letters found nowhere"};

void BM_SearchToFirstScreen(benchmark::State& state) {
  const int products = int(state.range(1));
  auto pos = catalogue(products).controller();
  const QString query = QString::fromUtf8(kQueries[state.range(0)]);
  // Once untimed: the search index is made at the first search.
  pos->setSearchQuery(query);
  awaitTask(pos->loadProducts());
  Stopwatch watch;
  for (auto _ : state) {
    state.PauseTiming();
    pos->setSearchQuery(QString());
    awaitTask(pos->loadProducts());  // the newest 100, as the page opens
    state.ResumeTiming();
    watch.time([&] {
      pos->setSearchQuery(query);
      awaitTask(pos->loadProducts());
    });
  }
  record(state, kQueryRows[state.range(0)], products, watch);
  state.counters["rows"] = pos->productModel()->rowCount();
  state.SetLabel(kQueries[state.range(0)]);
}
BENCHMARK(BM_SearchToFirstScreen)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {5000, 50000}})
    ->Unit(benchmark::kMillisecond);

// The grid scrolled to the end of the first screen of the search of every
// product: the next page of rows.
void BM_NextPage(benchmark::State& state) {
  const int products = int(state.range(0));
  auto pos = catalogue(products).controller();
  pos->setSearchQuery(QStringLiteral("0"));
  Stopwatch watch;
  for (auto _ : state) {
    state.PauseTiming();
    awaitTask(pos->loadProducts());
    state.ResumeTiming();
    watch.time([&] { pos->productModel()->fetchMore({}); });
  }
  record(state, "next page as the grid scrolls (search, every product)", products, watch);
  state.counters["rows"] = pos->productModel()->rowCount();
}
BENCHMARK(BM_NextPage)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

// A category chip: from every category to one, with the search text that
// lists every product (arg 1) or with none (arg 0: the newest 100).
void BM_CategoryFilterToFirstScreen(benchmark::State& state) {
  const int products = int(state.range(1));
  Catalogue& c = catalogue(products);
  auto pos = c.controller();
  if (state.range(0) == 1) pos->setSearchQuery(QStringLiteral("0"));
  const QString category = QString::fromStdString(c.categories[3].id);
  pos->selectCategory(category);
  settle(*pos);
  Stopwatch watch;
  for (auto _ : state) {
    state.PauseTiming();
    pos->selectCategory(QString());
    settle(*pos);
    state.ResumeTiming();
    watch.time([&] {
      pos->selectCategory(category);
      settle(*pos);
    });
  }
  record(state,
         state.range(0) == 1 ? "category chip, search of every product" : "category chip, newest 100",
         products, watch);
  state.counters["rows"] = pos->productModel()->rowCount();
}
BENCHMARK(BM_CategoryFilterToFirstScreen)
    ->ArgsProduct({{1, 0}, {5000, 50000}})
    ->Unit(benchmark::kMillisecond);

// The resident memory of the process.
long residentKb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * 4;
}

// The products' search index made from the box, as the first search of a
// process does, and the memory it holds.
void BM_SearchIndexMaking(benchmark::State& state) {
  const int products = int(state.range(0));
  catalogue(products);
  const std::shared_ptr<vorn::Box> box = OfflineDB::box("items");
  Stopwatch watch;
  long grownKb = 0;
  for (auto _ : state) {
    const long before = residentKb();
    watch.time([&] {
      ProductSearchIndex index(box->adapters(), box->frames().compare());
      index.build(box->frames());
      benchmark::DoNotOptimize(index.size());
      grownKb = residentKb() - before;
    });
  }
  record(state, "the search index's first making", products, watch);
  state.counters["index_mb"] = double(grownKb) / 1024;
}
BENCHMARK(BM_SearchIndexMaking)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

std::vector<Item> cartProducts() {
  const Catalogue& c = catalogue(5000);
  std::vector<Item> out(c.items.begin(), c.items.begin() + 200);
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
  auto pos = catalogue(5000).controller();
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

void printTable() {
  std::printf(
      "\n| Row | 5,000 products | 50,000 products | 50,000 / 5,000 | CPU 5,000 | CPU 50,000 | CPU 50,000 / 5,000 |"
      "\n|---|---|---|---|---|---|---|\n");
  const auto ratio = [](double small, double large) {
    char text[32] = "–";
    if (small > 0 && large > 0) std::snprintf(text, sizeof text, "%.2f×", large / small);
    return std::string(text);
  };
  for (const std::string& row : g_rows) {
    const auto& t = g_table[row];
    const auto at = [&](int n) { return t.count(n) ? t.at(n) : Figure{}; };
    const Figure small = at(5000), large = at(50000);
    std::printf("| %s | %.3f ms | %.3f ms | %s | %.3f ms | %.3f ms | %s |\n", row.c_str(), small.wall,
                large.wall, ratio(small.wall, large.wall).c_str(), small.cpu, large.cpu,
                ratio(small.cpu, large.cpu).c_str());
  }
}

}  // namespace
}  // namespace sorvanta

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  sorvanta::printTable();
  vorn::Vorn::instance().close();
  return 0;
}
