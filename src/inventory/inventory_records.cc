#include "inventory/inventory_records.h"

#include "data/catalog_repositories.h"
#include "data/offline_db.h"

namespace sorvanta {

InventoryRecords dataInventoryRecords() {
  InventoryRecords r;
  r.latestItems = [](int64_t n) { return ItemRepository::latest(n); };
  r.searchItems = [](std::string text) { return ItemRepository::search(std::move(text)); };
  r.movementsOf = [](std::string itemId) { return InventoryRepository::byItem(std::move(itemId)); };
  r.read = [](std::string box, std::string key) {
    return OfflineDB::get(std::move(box), std::move(key));
  };
  r.write = [](std::vector<RecordWrite> writes) { return OfflineDB::write(std::move(writes)); };
  return r;
}

}  // namespace sorvanta
