// The records of the store benchmark: maps shaped like a sale of the shop
// (about 1 KB once encoded) under 24-hex-digit record identifiers that
// increase with the record number, as the identifiers of new sales do.
#ifndef SORVANTA_BENCH_STORE_SALE_RECORD_H_
#define SORVANTA_BENCH_STORE_SALE_RECORD_H_

#include <cstdint>
#include <string>

#include "store/value.h"

namespace storebench {

// The identifier of record n: creation second (8 digits, eight records per
// second), a fixed process part (10 digits) and a counter (6 digits).
inline std::string saleKey(uint64_t n) {
  std::string key(24, '0');
  auto put = [&key](size_t at, size_t digits, uint64_t value) {
    for (size_t i = 0; i < digits; ++i, value >>= 4) {
      key[at + digits - 1 - i] = "0123456789abcdef"[value & 0xF];
    }
  };
  put(0, 8, 1735689600u + n / 8);
  put(8, 10, 0x5e1f0a9c3dull);
  put(18, 6, n & 0xFFFFFF);
  return key;
}

inline vorn::Value saleLine(uint64_t n, int line) {
  const double price = 1.5 + static_cast<double>((n * 7 + static_cast<uint64_t>(line)) % 400) / 4;
  const double quantity = 1 + static_cast<double>((n + static_cast<uint64_t>(line)) % 3);
  return vorn::Map{{"id", saleKey(n * 4 + static_cast<uint64_t>(line) + 1)},
                   {"productId", saleKey(1000000 + (n * 13 + static_cast<uint64_t>(line)) % 5000)},
                   {"itemName", "Product " + std::to_string((n * 13 + line) % 5000)},
                   {"price", price},
                   {"quantity", quantity},
                   {"discountAmount", 0.0},
                   {"taxAmount", price * quantity * 0.1},
                   {"comment", ""},
                   {"fractionQty", nullptr}};
}

// Record n; version tells updates of one sale apart.
inline vorn::Value makeSale(uint64_t n, int64_t version = 0) {
  const int lines = n % 3 == 0 ? 1 : 2;
  vorn::List items;
  double subtotal = 0;
  for (int line = 0; line < lines; ++line) {
    vorn::Value item = saleLine(n, line);
    const vorn::Map& m = item.asMap();
    subtotal += m.find("price")->asDouble() * m.find("quantity")->asDouble();
    items.push_back(std::move(item));
  }
  const std::string time = "2025-01-01T10:" + std::to_string(10 + n % 50) + ":00.000";
  return vorn::Map{
      {"id", saleKey(n)},
      {"saleNumber", "S-" + std::to_string(100000 + n)},
      {"originalSaleNumber", nullptr},
      {"storeId", "6744a1c2f0e9b3d4c5a6b7c8"},
      {"shiftId", saleKey(n / 200 + 2000000)},
      {"userId", "6744a1c2f0e9b3d4c5a6b7d1"},
      {"userName", "Maria Souza"},
      {"posId", "6744a1c2f0e9b3d4c5a6b7e2"},
      {"posName", "Terminal 1"},
      {"customerId", n % 3 == 0 ? vorn::Value(saleKey(3000000 + n % 700)) : vorn::Value()},
      {"customerName", n % 3 == 0 ? vorn::Value("Customer " + std::to_string(n % 700)) : vorn::Value()},
      {"items", std::move(items)},
      {"payments", vorn::List{vorn::Map{{"type", "cash"}, {"name", "Cash"}, {"amount", subtotal * 1.1}}}},
      {"subtotal", subtotal},
      {"discountTotal", 0.0},
      {"taxTotal", subtotal * 0.1},
      {"total", subtotal * 1.1},
      {"amountReceived", subtotal * 1.1 + 5},
      {"change", 5.0},
      {"notes", version == 0 ? "" : "updated " + std::to_string(version)},
      {"status", "paid"},
      {"synced", false},
      {"createdAt", time},
      {"updatedAt", time}};
}

}  // namespace storebench

#endif  // SORVANTA_BENCH_STORE_SALE_RECORD_H_
