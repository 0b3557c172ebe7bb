// Realistic shop data for benchmarks: a store with its staff, terminals and
// payment methods, a catalogue of products in categories, customers, a shift
// per terminal and day, and sales of one to five lines rung up over the
// years before now, written into a data folder as the application keeps it
// ("<documents>/Sorvanta/database/vorn" and "images").
//
// A busy shop sells about 100,000 times a year, so the sales span one year
// per 100,000 (at least one day), on opening hours in the local zone, each
// with the id and createdAt that checkout would give it. Optionally every
// line of a product that tracks stock also gets its stock-out movement, as
// checkout writes them. The same seed gives the same shop.
#ifndef SORVANTA_BENCH_SHOP_SHOP_DATA_H_
#define SORVANTA_BENCH_SHOP_SHOP_DATA_H_

#include <cstdint>
#include <string>
#include <vector>

namespace shopdata {

struct ShopOptions {
  int64_t sales = 100000;
  int products = 5000;
  int customers = 2000;
  // Stock-out movements for the lines of products that track stock.
  bool movements = false;
  uint64_t seed = 42;
};

// What was written, for the benchmarks that read it.
struct ShopSummary {
  std::string databaseFolder;
  int64_t sales = 0;
  int64_t movements = 0;
  // The ids of the cashiers, the first and last sale's local creation text,
  // and one sale number of the middle of the span.
  std::vector<std::string> cashierIds;
  std::string firstSaleTime;
  std::string lastSaleTime;
  std::string middleSaleNumber;
  // The owner's PIN (cashiers have 2001, 2002, ...).
  std::string ownerPin = "1234";
};

// Writes the shop into documents/Sorvanta (which must not hold a shop yet).
// Throws on any failure of the box store or the file system.
ShopSummary writeShop(const std::string& documents, const ShopOptions& options);

}  // namespace shopdata

#endif  // SORVANTA_BENCH_SHOP_SHOP_DATA_H_
