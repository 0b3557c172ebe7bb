// The box "items" and the categories in memory, with switchable failures,
// for the products controller tests.
#ifndef SORVANTA_TESTS_CATALOG_PRODUCT_FAKES_H_
#define SORVANTA_TESTS_CATALOG_PRODUCT_FAKES_H_

#include <QCoroTask>
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalog/catalog_access.h"

namespace sorvanta::testing {

inline bool containsFolded(const std::optional<std::string>& field, const std::string& text) {
  if (!field) return false;
  return QString::fromStdString(*field).toLower().contains(QString::fromStdString(text).toLower());
}

struct ProductBox {
  std::vector<Item> items;  // key order
  std::vector<Category> categories;
  std::vector<Item> saved;
  std::vector<std::string> foldersRemoved;
  std::vector<std::string> searches;
  bool failSave = false;
  bool failRemove = false;
  bool failLatest = false;

  ProductRecords records() {
    ProductRecords r;
    r.latest = [this](int64_t n) -> QCoro::Task<std::vector<Item>> {
      if (failLatest) throw std::runtime_error("box unreadable");
      std::vector<Item> out;
      for (auto it = items.rbegin(); it != items.rend() && int64_t(out.size()) < n; ++it) {
        out.push_back(*it);
      }
      co_return out;
    };
    r.search = [this](std::string text) -> QCoro::Task<std::unique_ptr<ProductSource>> {
      searches.push_back(text);
      std::vector<Item> out;
      for (const Item& i : items) {
        if (containsFolded(i.name, text) || containsFolded(i.sku, text) ||
            containsFolded(i.barcode, text)) {
          out.push_back(i);
        }
      }
      co_return std::make_unique<ListProductSource>(std::move(out));
    };
    r.withBarcode = [this](std::string code) -> QCoro::Task<std::vector<Item>> {
      std::vector<Item> out;
      for (const Item& i : items) {
        if (i.barcode == code) out.push_back(i);
      }
      co_return out;
    };
    r.read = [this](std::string id) -> QCoro::Task<std::optional<vorn::Map>> {
      for (const Item& i : items) {
        if (i.id == id) co_return i.toJson();
      }
      co_return std::nullopt;
    };
    r.count = [this]() -> QCoro::Task<int64_t> { co_return int64_t(items.size()); };
    // One put of "items" at a time, as the product editor writes.
    r.write = [this](std::vector<RecordWrite> writes) -> QCoro::Task<void> {
      if (failSave) throw std::runtime_error("disk full");
      for (RecordWrite& w : writes) {
        const Item item = Item::fromJson(*w.value);
        auto held = std::find_if(items.begin(), items.end(),
                                 [&](const Item& i) { return i.id == item.id; });
        const std::optional<vorn::Map> stored =
            held == items.end() ? std::nullopt : std::optional<vorn::Map>(held->toJson());
        if (w.conditional && w.expected != stored) throw WriteConflict("items", w.key, stored);
        saved.push_back(item);
        if (held != items.end()) {
          *held = item;
        } else {
          items.push_back(item);
        }
      }
      co_return;
    };
    r.remove = [this](std::string id) -> QCoro::Task<void> {
      if (failRemove) throw std::runtime_error("disk full");
      std::erase_if(items, [&](const Item& i) { return i.id == id; });
      co_return;
    };
    r.removePictureFolder = [this](std::string id) -> QCoro::Task<void> {
      foldersRemoved.push_back(id);
      co_return;
    };
    r.categories = [this]() -> QCoro::Task<std::vector<Category>> {
      co_return std::vector<Category>(categories);
    };
    return r;
  }
};

inline Item product(std::string id, std::string name, double price = 5) {
  Item i;
  i.id = std::move(id);
  i.storeId = "5f0000000000000000000001";
  i.name = std::move(name);
  i.price = price;
  i.trackStock = true;
  return i;
}

// No picture files: reading or writing one throws.
inline PictureFiles noPictures() {
  PictureFiles f;
  f.read = [](QString) -> QCoro::Task<QByteArray> {
    throw std::runtime_error("no pictures");
    co_return QByteArray();
  };
  f.write = [](QByteArray, QString) -> QCoro::Task<QString> {
    throw std::runtime_error("no pictures");
    co_return QString();
  };
  f.remove = [](QString, QString) -> QCoro::Task<bool> { co_return false; };
  return f;
}

}  // namespace sorvanta::testing

#endif  // SORVANTA_TESTS_CATALOG_PRODUCT_FAKES_H_
