// The catalogue as the counter shows it: which products and categories, in
// which order. Plain C++.
#ifndef SORVANTA_POS_COUNTER_CATALOG_H_
#define SORVANTA_POS_COUNTER_CATALOG_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/catalog_records.h"

namespace sorvanta {

// Whether UTF-8 text `a` sorts before `b` by UTF-16 code units, case
// included (so "Zebra" < "apple", and a character beyond U+FFFF, written
// with surrogates, sorts before U+E000..U+FFFF). A malformed byte counts as
// U+FFFD.
bool lessInUtf16(std::string_view a, std::string_view b);

// The active products of `items` in the category `categoryId` (all when
// none): favourites first, then by name (lessInUtf16); equal names keep
// their order.
std::vector<Item> counterProducts(std::vector<Item> items,
                                  const std::optional<std::string>& categoryId);

// The categories by sortOrder, then by name (lessInUtf16).
std::vector<Category> counterCategories(std::vector<Category> categories);

}  // namespace sorvanta

#endif  // SORVANTA_POS_COUNTER_CATALOG_H_
