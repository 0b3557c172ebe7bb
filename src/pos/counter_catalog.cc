#include "pos/counter_catalog.h"

#include <algorithm>

namespace sorvanta {
namespace {

// The UTF-16 code units of UTF-8 text.
std::u16string toUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    int length = b0 < 0x80           ? 1
                 : (b0 >> 5) == 0x6  ? 2
                 : (b0 >> 4) == 0xE  ? 3
                 : (b0 >> 3) == 0x1E ? 4
                                     : 0;
    char32_t cp = length == 1   ? b0
                  : length == 2 ? (b0 & 0x1F)
                  : length == 3 ? (b0 & 0x0F)
                                : (b0 & 0x07);
    bool valid = length > 0 && i + static_cast<size_t>(length) <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto b = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((b & 0xC0) != 0x80) valid = false;
      cp = (cp << 6) | (b & 0x3F);
    }
    if (valid && (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) valid = false;
    if (!valid) {
      out.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += static_cast<size_t>(length);
  }
  return out;
}

}  // namespace

bool lessInUtf16(std::string_view a, std::string_view b) { return toUtf16(a) < toUtf16(b); }

std::vector<Item> counterProducts(std::vector<Item> items,
                                  const std::optional<std::string>& categoryId) {
  std::erase_if(items, [&](const Item& item) {
    return !item.isActive || (categoryId && item.categoryId != categoryId);
  });
  // Sort keys made once per product rather than in every comparison.
  std::vector<std::pair<std::u16string, size_t>> keys;
  keys.reserve(items.size());
  for (size_t i = 0; i < items.size(); ++i) keys.emplace_back(toUtf16(items[i].name), i);
  std::stable_sort(keys.begin(), keys.end(), [&](const auto& x, const auto& y) {
    const bool fx = items[x.second].isFavorite;
    const bool fy = items[y.second].isFavorite;
    if (fx != fy) return fx;
    return x.first < y.first;
  });
  std::vector<Item> out;
  out.reserve(items.size());
  for (const auto& key : keys) out.push_back(std::move(items[key.second]));
  return out;
}

std::vector<Category> counterCategories(std::vector<Category> categories) {
  std::stable_sort(categories.begin(), categories.end(), [](const Category& x, const Category& y) {
    if (x.sortOrder != y.sortOrder) return x.sortOrder < y.sortOrder;
    return lessInUtf16(x.name, y.name);
  });
  return categories;
}

}  // namespace sorvanta
