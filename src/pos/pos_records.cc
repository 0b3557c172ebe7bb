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
  r.read = [](std::string box, std::string key) { return OfflineDB::get(std::move(box), std::move(key)); };
  r.write = [](std::vector<RecordWrite> writes) { return OfflineDB::write(std::move(writes)); };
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
  if (!records.read) records.read = data.read;
  if (!records.write) records.write = data.write;
  if (!records.saleNumberTaken) records.saleNumberTaken = data.saleNumberTaken;
  return records;
}

}  // namespace sorvanta
