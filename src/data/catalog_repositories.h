// Typed access to the catalogue and stock records: categories, products,
// customers and stock movements. Every operation goes through OfflineDB, so
// it works alike in standalone, server and client mode; errors of the data
// layer and of fromJson pass to the caller.
#ifndef SORVANTA_DATA_CATALOG_REPOSITORIES_H_
#define SORVANTA_DATA_CATALOG_REPOSITORIES_H_

#include <QCoroTask>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "data/catalog_records.h"
#include "store/box.h"

namespace sorvanta {

// The costs of some products, read in one go, by product id: the cost of
// each stored product whose cost reads; an id of no stored product is in
// neither set; one whose record or cost does not read is in `unreadable`.
struct ProductCosts {
  // Looked up by a string_view as well, without making a string.
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  std::unordered_map<std::string, double, TextHash, std::equal_to<>> costs;
  std::unordered_set<std::string, TextHash, std::equal_to<>> unreadable;
};

// The costs of the products `ids` in the box "items" as stored, each read
// in place (Item's rule for "cost": an integer or a real, required), no
// product decoded. "" is no product.
ProductCosts readProductCosts(const vorn::Box& items, const std::vector<std::string>& ids);

class CategoryRepository {
 public:
  static QCoro::Task<std::vector<Category>> getAll();  // key order
  static QCoro::Task<> save(Category category);
  static QCoro::Task<> remove(std::string id);
};

class ItemRepository {
 public:
  static QCoro::Task<std::vector<Item>> latest(int64_t n);  // newest first
  static QCoro::Task<int64_t> count();
  // Items whose name, SKU or barcode contains the text, case folded.
  static QCoro::Task<std::vector<Item>> search(std::string text);
  // The stored product under the id, or none; "" gives none.
  static QCoro::Task<std::optional<Item>> getById(std::string id);
  // The costs of the products `ids` (readProductCosts): locally one look-up
  // per id in the box; in client mode the products that a query by their
  // ids selects, in requests of up to 1,000 ids. A failed request throws.
  static QCoro::Task<ProductCosts> costsOf(std::vector<std::string> ids);
  static QCoro::Task<> save(Item item);
  // Saves every product as OfflineDB::putAll does: one durable batch on
  // the local box store.
  static QCoro::Task<> saveAll(std::vector<Item> items);
  static QCoro::Task<> remove(std::string id);
  // Deletes the product's image folder with everything in it, on this PC's
  // data folder in every mode; nothing when there is none. Refuses
  // (std::invalid_argument) an id that is not a record identifier.
  static QCoro::Task<> deleteImageFolder(std::string itemId);
};

class CustomerRepository {
 public:
  static QCoro::Task<std::vector<Customer>> latest();  // the newest 100
  // Customers whose name, e-mail or phone contains the text, case folded.
  static QCoro::Task<std::vector<Customer>> search(std::string text);
  // The first customer (key order) whose phone is exactly this text.
  static QCoro::Task<std::optional<Customer>> findByPhone(std::string phone);
  static QCoro::Task<> save(Customer customer);
  static QCoro::Task<> remove(std::string id);
};

class InventoryRepository {
 public:
  static QCoro::Task<std::vector<Inventory>> latest();  // the newest 100
  // The movements of one product, newest first.
  static QCoro::Task<std::vector<Inventory>> byItem(std::string itemId);
  static QCoro::Task<> save(Inventory movement);
  // Saves every movement as OfflineDB::putAll does.
  static QCoro::Task<> saveAll(std::vector<Inventory> movements);
};

}  // namespace sorvanta

#endif  // SORVANTA_DATA_CATALOG_REPOSITORIES_H_
