#include "data/catalog_repositories.h"

#include <QDir>

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "data/box_names.h"
#include "data/field_reader.h"
#include "data/record_access.h"
#include "data/sale_view.h"
#include "data/storage_service.h"

namespace sorvanta {

using namespace record_access;

QCoro::Task<std::vector<Category>> CategoryRepository::getAll() {
  return record_access::getAll<Category>(boxes::kCategories);
}
QCoro::Task<> CategoryRepository::save(Category category) {
  return record_access::save(boxes::kCategories, std::move(category));
}
QCoro::Task<> CategoryRepository::remove(std::string id) {
  return OfflineDB::remove(boxes::kCategories, std::move(id));
}

QCoro::Task<std::vector<Item>> ItemRepository::latest(int64_t n) {
  return record_access::latest<Item>(boxes::kItems, n);
}
QCoro::Task<int64_t> ItemRepository::count() { return OfflineDB::count(boxes::kItems); }
QCoro::Task<std::vector<Item>> ItemRepository::search(std::string text) {
  auto q = OfflineDB::collection(boxes::kItems);
  q->search({"name", "sku", "barcode"}, std::move(text));
  return select<Item>(std::move(q));
}
QCoro::Task<std::optional<Item>> ItemRepository::getById(std::string id) {
  // A line typed in by hand has no product: "" is no key, in no mode.
  if (id.empty()) co_return std::nullopt;
  co_return toRecord<Item>(co_await OfflineDB::get(boxes::kItems, std::move(id)));
}
ProductCosts readProductCosts(const vorn::Box& items, const std::vector<std::string>& ids) {
  ProductCosts found;
  found.costs.reserve(ids.size());
  for (const std::string& id : ids) {
    if (id.empty()) continue;
    const std::optional<vorn::ValueView> stored = items.view(id);
    if (!stored || stored->isNull()) continue;
    try {
      found.costs.emplace(id, StoredFields(*stored, "Item").number("cost"));
    } catch (const std::exception&) {
      found.unreadable.insert(id);
    }
  }
  return found;
}

QCoro::Task<ProductCosts> ItemRepository::costsOf(std::vector<std::string> ids) {
  if (const std::shared_ptr<vorn::Box> items = OfflineDB::localBox(boxes::kItems)) {
    co_return readProductCosts(*items, ids);
  }
  // The query answers with the stored products among the ids; the others
  // are stored nowhere.
  constexpr size_t kIdsPerQuery = 1000;  // the values a query body may hold
  std::erase(ids, std::string());
  ProductCosts found;
  for (size_t from = 0; from < ids.size(); from += kIdsPerQuery) {
    const size_t to = std::min(ids.size(), from + kIdsPerQuery);
    vorn::List chunk;
    for (size_t i = from; i < to; ++i) chunk.push_back(ids[i]);
    auto q = OfflineDB::collection(boxes::kItems);
    q->where({.field = "id", .whereIn = std::move(chunk)});
    for (const vorn::Map& map : co_await q->get()) {
      const FieldReader fields(map, "Item");
      std::string id;
      try {
        id = fields.text("id");
        found.costs.emplace(id, fields.number("cost"));
      } catch (const std::exception&) {
        if (!id.empty()) found.unreadable.insert(id);
      }
    }
  }
  co_return found;
}

QCoro::Task<> ItemRepository::save(Item item) {
  return record_access::save(boxes::kItems, std::move(item));
}
QCoro::Task<> ItemRepository::saveAll(std::vector<Item> items) {
  return record_access::saveAll(boxes::kItems, std::move(items));
}
QCoro::Task<> ItemRepository::remove(std::string id) {
  return OfflineDB::remove(boxes::kItems, std::move(id));
}
QCoro::Task<> ItemRepository::deleteImageFolder(std::string itemId) {
  QDir folder(StorageService::ownerFolder(StorageDir::products, QString::fromStdString(itemId)));
  if (folder.exists() && !folder.removeRecursively())
    throw std::runtime_error("Cannot delete the image folder " + folder.path().toStdString());
  co_return;
}

QCoro::Task<std::vector<Customer>> CustomerRepository::latest() {
  return record_access::latest<Customer>(boxes::kCustomers, 100);
}
QCoro::Task<std::vector<Customer>> CustomerRepository::search(std::string text) {
  auto q = OfflineDB::collection(boxes::kCustomers);
  q->search({"name", "email", "phone"}, std::move(text));
  return select<Customer>(std::move(q));
}
QCoro::Task<std::optional<Customer>> CustomerRepository::findByPhone(std::string phone) {
  auto q = OfflineDB::collection(boxes::kCustomers);
  q->where({.field = "phone", .isEqualTo = std::move(phone)});
  std::vector<vorn::Map> maps = co_await q->get();
  if (maps.empty()) co_return std::nullopt;
  co_return Customer::fromJson(maps.front());
}
QCoro::Task<> CustomerRepository::save(Customer customer) {
  return record_access::save(boxes::kCustomers, std::move(customer));
}
QCoro::Task<> CustomerRepository::remove(std::string id) {
  return OfflineDB::remove(boxes::kCustomers, std::move(id));
}

QCoro::Task<std::vector<Inventory>> InventoryRepository::latest() {
  return record_access::latest<Inventory>(boxes::kInventory, 100);
}
QCoro::Task<std::vector<Inventory>> InventoryRepository::byItem(std::string itemId) {
  auto q = OfflineDB::collection(boxes::kInventory);
  q->where({.field = "itemId", .isEqualTo = std::move(itemId)}).orderBy("createdAt").descending();
  return select<Inventory>(std::move(q));
}
QCoro::Task<> InventoryRepository::save(Inventory movement) {
  return record_access::save(boxes::kInventory, std::move(movement));
}

QCoro::Task<> InventoryRepository::saveAll(std::vector<Inventory> movements) {
  return record_access::saveAll(boxes::kInventory, std::move(movements));
}

}  // namespace sorvanta
