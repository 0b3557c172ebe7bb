// The order of the categories page and the renumbering after a drag.
// Plain C++.
#ifndef SORVANTA_CATALOG_CATEGORY_ORDER_H_
#define SORVANTA_CATALOG_CATEGORY_ORDER_H_

#include <cstddef>
#include <vector>

#include "data/catalog_records.h"
#include "data/clock.h"

namespace sorvanta {

// Page order: sortOrder ascending; between equal sortOrders the later
// createdAt first.
bool compareCategories(const Category& a, const Category& b);

// `categories` in page order (equal keys keep their order).
std::vector<Category> sortedCategories(std::vector<Category> categories);

// `categories` with the entry at `from` taken out and put back at `to`
// (the index it has after the move). Indexes out of range give the list
// unchanged.
std::vector<Category> movedCategory(std::vector<Category> categories, int from, int to);

// The list numbered 0, 1, 2 ... in its order: an entry whose sortOrder
// already equals its index is kept as it is; any other gets that index,
// `at` as its update time and synced false. `changed` lists the renumbered
// indexes, in order: the only entries to write.
struct Renumbering {
  std::vector<Category> categories;
  std::vector<size_t> changed;
};
Renumbering renumberCategories(std::vector<Category> categories, Instant at);

}  // namespace sorvanta

#endif  // SORVANTA_CATALOG_CATEGORY_ORDER_H_
