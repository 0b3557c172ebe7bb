// Writes a realistic shop into a Documents folder, for benchmarks and for
// timing the application on a large data folder:
//
//   make_shop_data <documents folder> [--sales N] [--products N]
//                  [--customers N] [--movements] [--seed N]
//
// Then, for example: HOME=<home> with <home>/Documents as the folder, start
// the application; the owner signs in with 1234, cashiers with 2001 to 2006.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "shop_data.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: %s <documents folder> [--sales N] [--products N] [--customers N] "
                 "[--movements] [--seed N]\n",
                 argv[0]);
    return 2;
  }
  shopdata::ShopOptions options;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto number = [&]() -> long long {
      if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a number");
      return std::stoll(argv[++i]);
    };
    try {
      if (arg == "--sales") options.sales = number();
      else if (arg == "--products") options.products = static_cast<int>(number());
      else if (arg == "--customers") options.customers = static_cast<int>(number());
      else if (arg == "--seed") options.seed = static_cast<uint64_t>(number());
      else if (arg == "--movements") options.movements = true;
      else throw std::invalid_argument("unknown option " + arg);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 2;
    }
  }
  try {
    const auto start = std::chrono::steady_clock::now();
    const shopdata::ShopSummary s = shopdata::writeShop(argv[1], options);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%lld sales (%s to %s), %lld stock movements, in %s, %.1f s\n",
                static_cast<long long>(s.sales), s.firstSaleTime.c_str(), s.lastSaleTime.c_str(),
                static_cast<long long>(s.movements), s.databaseFolder.c_str(), seconds);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_shop_data: %s\n", e.what());
    return 1;
  }
  return 0;
}
