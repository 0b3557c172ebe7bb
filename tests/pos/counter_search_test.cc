// The counter's search over the products' in-memory index, on real boxes in
// a temporary Documents folder: page after page it gives what sorting every
// match of the product search gives, also after the products change, and a
// walk that the box changes under goes on where it stood. The back office's
// search through the same index gives what the product search gives, in
// key order, with its count.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "data/catalog_repositories.h"
#include "data/offline_db.h"
#include "data/temp_data_folder.h"
#include "pos/counter_catalog.h"
#include "pos/product_source.h"

namespace sorvanta {
namespace {

using testing::awaitTask;

class CounterSearchTest : public testing::TempDataFolder {
 protected:
  void SetUp() override {
    TempDataFolder::SetUp();
    awaitTask(OfflineDB::init());
    for (int i = 0; i < 400; ++i) items_.push_back(item(i));
    awaitTask(ItemRepository::saveAll(items_));
  }

  Item item(int i) {
    const char* words[] = {"Arroz", "arroz", "Café", "CAFÉ", "Água", "Zebra", "Ébano", "Pão"};
    Item it{.id = "6600000000000000" + hex(i),
            .storeId = "s",
            .name = std::string(words[rng_() % 8]) + " " + std::to_string(rng_() % 50),
            .categoryId = "c" + std::to_string(rng_() % 4),
            .price = 1.0,
            .isActive = rng_() % 7 != 0,
            .isFavorite = rng_() % 9 == 0};
    if (rng_() % 3) it.sku = "SKU-" + std::to_string(i);
    if (rng_() % 2) it.barcode = "789" + std::to_string(1000 + i);
    if (i % 50 == 0) it.categoryId.reset();
    return it;
  }

  static std::string hex(int v) {
    char out[9];
    std::snprintf(out, sizeof out, "%08x", v);
    return out;
  }

  // The ids of the products in order, read n at a time.
  static std::string ids(ProductSource& source, size_t n) {
    std::string out;
    while (!source.atEnd()) {
      for (const Item& i : source.next(n)) out += i.id.substr(16) + ",";
    }
    return out;
  }
  static std::string ids(std::vector<Item> items) {
    ListProductSource all(std::move(items));
    return ids(all, 1000);
  }

  // What the counter showed before the index: every match, sorted.
  static std::string sortedSearch(const std::string& text, const std::optional<std::string>& category) {
    return ids(counterProducts(awaitTask(ItemRepository::search(text)), category));
  }

  void expectSameAsSortingEveryMatch(const char* when) {
    // Texts found in many products (walked in order) and in few (their
    // rarest three bytes tested first), over pages of 7.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"arroz", std::nullopt}, {"CAF", std::nullopt},     {"é", "c1"},
        {"1", std::nullopt},     {"sku-1", "c2"},           {"7891", std::nullopt},
        {"zz", std::nullopt},    {"a", "c9"},               {" ", "c0"},
        {"sku-12", std::nullopt}, {"7891123", std::nullopt}, {"zzz", std::nullopt},
        {"sku-3", "c3"}};
    for (const auto& [text, category] : cases) {
      CounterSearchSource source(text, category);
      EXPECT_EQ(ids(source, 7), sortedSearch(text, category)) << when << ": " << text;
      // Every product, in key order.
      const std::vector<Item> found = awaitTask(ItemRepository::search(text));
      KeyOrderSearchSource inKeyOrder(text);
      EXPECT_EQ(inKeyOrder.total(), found.size()) << when << ": " << text;
      EXPECT_EQ(ids(inKeyOrder, 7), ids(found)) << when << ": " << text;
    }
  }

  std::mt19937 rng_{7};
  std::vector<Item> items_;
};

TEST_F(CounterSearchTest, PagesGiveWhatSortingEveryMatchGives) {
  expectSameAsSortingEveryMatch("as saved");
  // Renamed, made favourite or inactive, moved, deleted, added.
  std::vector<Item> changed;
  for (int i = 0; i < 120; ++i) {
    Item& it = items_[rng_() % items_.size()];
    const Item fresh = item(static_cast<int>(rng_() % 1000));
    it.name = fresh.name;
    it.isFavorite = fresh.isFavorite;
    it.isActive = fresh.isActive;
    it.categoryId = fresh.categoryId;
    changed.push_back(it);
  }
  for (int i = 400; i < 450; ++i) changed.push_back(item(i));
  awaitTask(ItemRepository::saveAll(changed));
  // As a checkout and the product editor write them: the stock, the active
  // flag or the category changed, the texts kept.
  changed.clear();
  for (int i = 0; i < 60; ++i) {
    Item& it = items_[rng_() % items_.size()];
    it.stock -= 1;
    if (i % 3 == 0) it.isActive = !it.isActive;
    if (i % 4 == 0) it.categoryId = "c" + std::to_string(rng_() % 4);
    changed.push_back(it);
  }
  awaitTask(ItemRepository::saveAll(changed));
  for (int i = 0; i < 10; ++i) awaitTask(ItemRepository::remove(items_[rng_() % items_.size()].id));
  expectSameAsSortingEveryMatch("after writes");
}

TEST_F(CounterSearchTest, ASearchGoesOnAfterTheLastProductShownWhenTheBoxChanges) {
  // A text found in many products, then one found in few.
  for (const char* text : {"arroz", "sku-12"}) {
  CounterSearchSource source(text, std::nullopt);
  const std::vector<Item> first = source.next(3);
  ASSERT_EQ(first.size(), 3u);
  // A product that sorts before the page shown, and one after it, neither
  // of them shown yet.
  std::vector<Item> others;
  for (const Item& i : items_) {
    bool shown = false;
    for (const Item& s : first) shown = shown || s.id == i.id;
    if (!shown) others.push_back(i);
  }
  Item before = others[rng_() % others.size()], after = others[rng_() % others.size()];
  before.name = "Arroz";
  before.sku = "SKU-12-before";
  before.isActive = true;
  before.isFavorite = true;
  after.name = "arroz zzz";
  after.sku = "SKU-12-after";
  after.isActive = true;
  after.isFavorite = false;
  awaitTask(ItemRepository::saveAll({before, after}));
  std::string rest;
  while (!source.atEnd()) {
    for (const Item& i : source.next(3)) rest += i.id + ",";
  }
  for (const Item& shown : first) EXPECT_EQ(rest.find(shown.id), std::string::npos) << text;
  EXPECT_EQ(rest.find(before.id), std::string::npos) << text << ": sorts before the place reached";
  EXPECT_NE(rest.find(after.id), std::string::npos) << text;
  }
}

TEST_F(CounterSearchTest, AKeyOrderSearchGoesOnAfterTheLastProductShownWhenTheBoxChanges) {
  for (const char* text : {"arroz", "sku-12"}) {
  KeyOrderSearchSource source(text);
  const std::vector<Item> first = source.next(3);
  ASSERT_EQ(first.size(), 3u);
  // A product whose key comes before the last one shown, and one after it,
  // neither of them shown, take the text.
  const auto shown = [&](const Item& i) {
    for (const Item& s : first) {
      if (s.id == i.id) return true;
    }
    return false;
  };
  const auto early = std::find_if(items_.begin(), items_.end(), [&](const Item& i) {
    return i.id < first.back().id && !shown(i);
  });
  ASSERT_NE(early, items_.end()) << text;
  Item before = *early, after = items_.back();
  ASSERT_GT(after.id, first.back().id);
  for (Item* it : {&before, &after}) {
    it->name = "Arroz";
    it->sku = "SKU-12-moved";
  }
  awaitTask(ItemRepository::saveAll({before, after}));
  std::string rest;
  while (!source.atEnd()) {
    for (const Item& i : source.next(3)) rest += i.id + ",";
  }
  for (const Item& s : first) EXPECT_EQ(rest.find(s.id), std::string::npos) << text;
  EXPECT_EQ(rest.find(before.id), std::string::npos) << text << ": before the place reached";
  EXPECT_NE(rest.find(after.id), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace sorvanta
