#include "pos/pos_records.h"

#include "data/catalog_repositories.h"
#include "data/offline_db.h"
#include "data/sales_repositories.h"

namespace sorvanta {

PosRecords dataPosRecords() {
  PosRecords r;
  r.latestItems = [](int64_t n) { return ItemRepository::latest(n); };
  r.searchItems = [](std::string text) { return ItemRepository::search(std::move(text)); };
  r.allCategories = [] { return CategoryRepository::getAll(); };
  r.getItem = [](std::string id) { return ItemRepository::getById(std::move(id)); };
  r.saveItems = [](std::vector<Item> items) { return ItemRepository::saveAll(std::move(items)); };
  r.saveMovements = [](std::vector<Inventory> movements) {
    return InventoryRepository::saveAll(std::move(movements));
  };
  r.atomicBatches = [] { return OfflineDB::batchesAreAtomic(); };
  r.saveSale = [](Sale sale) { return SaleRepository::save(std::move(sale)); };
  r.saleNumberTaken = [](std::string number, Instant first, Instant last) {
    return isSaleNumberTaken(std::move(number), first, last);
  };
  return r;
}

PosRecords withDataDefaults(PosRecords records) {
  const PosRecords data = dataPosRecords();
  if (!records.latestItems) records.latestItems = data.latestItems;
  if (!records.searchItems) records.searchItems = data.searchItems;
  if (!records.allCategories) records.allCategories = data.allCategories;
  if (!records.getItem) records.getItem = data.getItem;
  if (!records.saveItems) records.saveItems = data.saveItems;
  if (!records.saveMovements) records.saveMovements = data.saveMovements;
  if (!records.atomicBatches) records.atomicBatches = data.atomicBatches;
  if (!records.saveSale) records.saveSale = data.saveSale;
  if (!records.saleNumberTaken) records.saleNumberTaken = data.saleNumberTaken;
  return records;
}

}  // namespace sorvanta
