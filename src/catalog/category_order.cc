#include "catalog/category_order.h"

#include <algorithm>

namespace sorvanta {

bool compareCategories(const Category& a, const Category& b) {
  if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
  return a.createdAt > b.createdAt;
}

std::vector<Category> sortedCategories(std::vector<Category> categories) {
  std::stable_sort(categories.begin(), categories.end(), compareCategories);
  return categories;
}

std::vector<Category> movedCategory(std::vector<Category> categories, int from, int to) {
  const int n = static_cast<int>(categories.size());
  if (from < 0 || from >= n || to < 0 || to >= n || from == to) return categories;
  Category moving = std::move(categories[size_t(from)]);
  categories.erase(categories.begin() + from);
  categories.insert(categories.begin() + to, std::move(moving));
  return categories;
}

Renumbering renumberCategories(std::vector<Category> categories, Instant at) {
  Renumbering result;
  for (size_t j = 0; j < categories.size(); ++j) {
    Category& c = categories[j];
    if (c.sortOrder == static_cast<int64_t>(j)) continue;
    c.sortOrder = static_cast<int64_t>(j);
    c.synced = false;
    c.updatedAt = at;
    result.changed.push_back(j);
  }
  result.categories = std::move(categories);
  return result;
}

}  // namespace sorvanta
