// The order of the keys of a box. Integer keys come first, in numeric order;
// text keys follow, compared code unit by code unit in their UTF-16 form (the
// shorter of two texts where one is a prefix of the other comes first).
//
// Text keys are held as UTF-8. UTF-8 byte order equals code point order, and
// UTF-16 order differs from code point order only where a character of
// U+E000..U+FFFF meets one above U+FFFF (a surrogate pair sorts before it).
// Such characters start with the bytes EE/EF and F0..F4, so comparing bytes
// with EE and EF ranked after every other byte value gives UTF-16 order
// without decoding, and still a total order for malformed text.
#ifndef SORVANTA_STORE_KEY_ORDER_H_
#define SORVANTA_STORE_KEY_ORDER_H_

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>

#include "store/box_key.h"

namespace vorn {

namespace key_order_internal {

// A byte's rank: EE and EF come after F0..FF, every other byte keeps its value.
inline unsigned rank(unsigned char b) { return (b == 0xEE || b == 0xEF) ? b + 0x12u : b; }

}  // namespace key_order_internal

// Compares two UTF-8 texts in UTF-16 code unit order: -1, 0 or 1.
inline int compareUtf16Order(std::string_view a, std::string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t x, y;
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    if (x != y) {
      if constexpr (std::endian::native == std::endian::little) {
        i += static_cast<size_t>(std::countr_zero(x ^ y)) / 8;
      } else {
        i += static_cast<size_t>(std::countl_zero(x ^ y)) / 8;
      }
      goto differ;
    }
  }
  for (; i < n; ++i) {
    if (a[i] != b[i]) goto differ;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
differ:
  return key_order_internal::rank(static_cast<unsigned char>(a[i])) <
                 key_order_internal::rank(static_cast<unsigned char>(b[i]))
             ? -1
             : 1;
}

// The default key order of a box: -1 when a sorts before b, 0 when they are
// the same key, 1 when a sorts after b.
inline int compareBoxKeys(const BoxKey& a, const BoxKey& b) {
  if (a.isInt()) {
    if (!b.isInt()) return -1;
    const int64_t x = a.asInt(), y = b.asInt();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  if (b.isInt()) return 1;
  return compareUtf16Order(a.asString(), b.asString());
}

// A caller-chosen key order: any function of the shape of compareBoxKeys.
// Only the sign of its result counts. Keys it calls equal are one key.
using KeyComparator = std::function<int(const BoxKey&, const BoxKey&)>;

// The order a box uses: a custom comparator when one is given, else
// compareBoxKeys (called directly, which keeps lookups fast).
class KeyOrder {
 public:
  KeyOrder() = default;
  explicit KeyOrder(KeyComparator custom) : custom_(std::move(custom)) {}

  int operator()(const BoxKey& a, const BoxKey& b) const {
    return custom_ ? custom_(a, b) : compareBoxKeys(a, b);
  }
  // True for compareBoxKeys: keys it calls equal are equal BoxKeys.
  bool isDefault() const { return !custom_; }
  // A strict weak ordering over the same order, for ordered containers.
  bool less(const BoxKey& a, const BoxKey& b) const { return (*this)(a, b) < 0; }

 private:
  KeyComparator custom_;
};

}  // namespace vorn

#endif  // SORVANTA_STORE_KEY_ORDER_H_
