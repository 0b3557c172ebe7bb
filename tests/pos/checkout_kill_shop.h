// The shop of the checkout kill test: its products, shared by the test and
// its writer process.
#ifndef SORVANTA_TESTS_POS_CHECKOUT_KILL_SHOP_H_
#define SORVANTA_TESTS_POS_CHECKOUT_KILL_SHOP_H_

#include <string>

#include "data/catalog_records.h"

namespace sorvanta::testing {

inline constexpr int kKillShopProducts = 5;
inline constexpr int64_t kKillShopStock = 1'000'000;

inline std::string killShopProduct(int p) { return "p" + std::to_string(p); }

inline Item killShopItem(int p) {
  return Item{.id = killShopProduct(p), .storeId = "5f0000000000000000000001",
              .name = "Product " + std::to_string(p), .price = 2.5 + p, .stock = kKillShopStock,
              .trackStock = true, .isActive = true};
}

}  // namespace sorvanta::testing

#endif  // SORVANTA_TESTS_POS_CHECKOUT_KILL_SHOP_H_
