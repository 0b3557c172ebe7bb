#include "pos/counter_catalog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sorvanta {
namespace {

std::string names(const std::vector<Item>& items) {
  std::string out;
  for (const Item& i : items) out += (out.empty() ? "" : "|") + i.name;
  return out;
}

TEST(CounterCatalogTest, Utf16CodeUnitOrder) {
  EXPECT_TRUE(lessInUtf16("Zebra", "apple"));  // upper case first
  EXPECT_TRUE(lessInUtf16("Pão", "Pé"));       // ã U+00E3 < é U+00E9
  EXPECT_TRUE(lessInUtf16("a", "ab"));
  EXPECT_FALSE(lessInUtf16("ab", "ab"));
  // U+1F34E (a surrogate pair, D83C DF4E) sorts before U+FF21 in UTF-16,
  // after it by code point and in UTF-8 bytes.
  EXPECT_TRUE(lessInUtf16("\xF0\x9F\x8D\x8E", "\xEF\xBC\xA1"));
  EXPECT_FALSE(lessInUtf16("\xEF\xBC\xA1", "\xF0\x9F\x8D\x8E"));
}

TEST(CounterCatalogTest, ActiveProductsOfTheCategoryFavouritesFirstThenByName) {
  const auto item = [](const char* name, const char* category, bool favourite, bool active = true) {
    return Item{.id = name,
                .name = name,
                .categoryId = std::string(category),
                .isActive = active,
                .isFavorite = favourite};
  };
  std::vector<Item> items = {
      item("banana", "fruit", false),
      item("Zucchini", "veg", true),
      item("apple", "fruit", true),
      item("Cherry", "fruit", false),
      item("Old", "fruit", true, false),
      item("Éclair", "bakery", false),
      Item{.id = "nocat", .name = "Salt", .isActive = true},
  };
  EXPECT_EQ(names(counterProducts(items, std::nullopt)),
            "Zucchini|apple|Cherry|Salt|banana|Éclair");
  EXPECT_EQ(names(counterProducts(items, std::string("fruit"))), "apple|Cherry|banana");
  EXPECT_EQ(names(counterProducts(items, std::string("none"))), "");

  // Equal names keep the order they came in.
  std::vector<Item> twins = {Item{.id = "2", .name = "Tea", .isActive = true},
                             Item{.id = "1", .name = "Tea", .isActive = true}};
  const std::vector<Item> sorted = counterProducts(twins, std::nullopt);
  EXPECT_EQ(sorted[0].id, "2");
  EXPECT_EQ(sorted[1].id, "1");
}

TEST(CounterCatalogTest, CategoriesBySortOrderThenName) {
  std::vector<Category> categories = {
      {.id = "1", .name = "drinks", .sortOrder = 2}, {.id = "2", .name = "Bakery", .sortOrder = 2},
      {.id = "3", .name = "Fruit", .sortOrder = 0},  {.id = "4", .name = "Alcohol", .sortOrder = 5},
      {.id = "5", .name = "Zinc", .sortOrder = -1},
  };
  std::string order;
  for (const Category& c : counterCategories(categories)) order += c.id;
  EXPECT_EQ(order, "53214");
}

}  // namespace
}  // namespace sorvanta
