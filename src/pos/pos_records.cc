#include "pos/pos_records.h"

#include "data/catalog_repositories.h"
#include "data/sales_repositories.h"

namespace sorvanta {

PosRecords dataPosRecords() {
  PosRecords r;
  r.latestItems = [](int64_t n) { return ItemRepository::latest(n); };
  r.searchItems = [](std::string text) { return ItemRepository::search(std::move(text)); };
  r.allCategories = [] { return CategoryRepository::getAll(); };
  r.getItem = [](std::string id) { return ItemRepository::getById(std::move(id)); };
  r.saveItem = [](Item item) { return ItemRepository::save(std::move(item)); };
  r.saveMovement = [](Inventory m) { return InventoryRepository::save(std::move(m)); };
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
  if (!records.saveItem) records.saveItem = data.saveItem;
  if (!records.saveMovement) records.saveMovement = data.saveMovement;
  if (!records.saveSale) records.saveSale = data.saveSale;
  if (!records.saleNumberTaken) records.saleNumberTaken = data.saleNumberTaken;
  return records;
}

}  // namespace sorvanta
