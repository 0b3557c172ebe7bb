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
#include <vector>

#include "data/catalog_records.h"

namespace sorvanta {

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
