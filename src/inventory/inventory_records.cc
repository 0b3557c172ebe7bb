#include "inventory/inventory_records.h"

#include "data/catalog_repositories.h"

namespace sorvanta {
namespace {

// The movement first: a movement without its product change can be seen
// in the history, a product change without its movement could not.
QCoro::Task<void> saveMovementThenProduct(Item product, Inventory movement) {
  co_await InventoryRepository::save(std::move(movement));
  co_await ItemRepository::save(std::move(product));
}

}  // namespace

InventoryRecords dataInventoryRecords() {
  InventoryRecords r;
  r.latestItems = [](int64_t n) { return ItemRepository::latest(n); };
  r.searchItems = [](std::string text) { return ItemRepository::search(std::move(text)); };
  r.movementsOf = [](std::string itemId) { return InventoryRepository::byItem(std::move(itemId)); };
  r.getItem = [](std::string id) { return ItemRepository::getById(std::move(id)); };
  r.saveAdjustment = [](Item product, Inventory movement) {
    return saveMovementThenProduct(std::move(product), std::move(movement));
  };
  return r;
}

}  // namespace sorvanta
