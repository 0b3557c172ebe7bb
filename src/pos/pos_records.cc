#include "pos/pos_records.h"

#include "data/catalog_repositories.h"
#include "data/offline_db.h"
#include "data/sales_repositories.h"
#include "pos/counter_catalog.h"

namespace sorvanta {
namespace {

using ItemSearch = std::function<QCoro::Task<std::vector<Item>>(std::string text)>;

// The products that search finds, ordered for the counter at once.
QCoro::Task<std::unique_ptr<ProductSource>> sortedSearch(ItemSearch search, std::string text,
                                                         std::optional<std::string> categoryId) {
  std::vector<Item> found = co_await search(std::move(text));
  co_return std::make_unique<ListProductSource>(counterProducts(std::move(found), categoryId));
}

QCoro::Task<std::unique_ptr<ProductSource>> dataCounterSearch(std::string text,
                                                              std::optional<std::string> categoryId) {
  if (OfflineDB::localBox("items")) {
    co_return std::make_unique<CounterSearchSource>(text, std::move(categoryId));
  }
  co_return co_await sortedSearch(
      [](std::string t) { return ItemRepository::search(std::move(t)); }, std::move(text),
      std::move(categoryId));
}

}  // namespace

PosRecords dataPosRecords() {
  PosRecords r;
  r.latestItems = [](int64_t n) { return ItemRepository::latest(n); };
  r.searchItems = [](std::string text) { return ItemRepository::search(std::move(text)); };
  r.counterSearch = dataCounterSearch;
  r.allCategories = [] { return CategoryRepository::getAll(); };
  r.latestCustomers = [] { return CustomerRepository::latest(); };
  r.searchCustomers = [](std::string text) { return CustomerRepository::search(std::move(text)); };
  r.read = [](std::string box, std::string key) { return OfflineDB::get(std::move(box), std::move(key)); };
  r.write = [](std::vector<RecordWrite> writes) { return OfflineDB::write(std::move(writes)); };
  r.saleNumberTaken = [](std::string number, Instant first, Instant last) {
    return isSaleNumberTaken(std::move(number), first, last);
  };
  return r;
}

PosRecords withDataDefaults(PosRecords records) {
  const PosRecords data = dataPosRecords();
  if (!records.counterSearch && records.searchItems) {
    records.counterSearch = [search = records.searchItems](std::string text,
                                                           std::optional<std::string> categoryId) {
      return sortedSearch(search, std::move(text), std::move(categoryId));
    };
  }
  if (!records.counterSearch) records.counterSearch = data.counterSearch;
  if (!records.latestItems) records.latestItems = data.latestItems;
  if (!records.searchItems) records.searchItems = data.searchItems;
  if (!records.allCategories) records.allCategories = data.allCategories;
  if (!records.latestCustomers) records.latestCustomers = data.latestCustomers;
  if (!records.searchCustomers) records.searchCustomers = data.searchCustomers;
  if (!records.read) records.read = data.read;
  if (!records.write) records.write = data.write;
  if (!records.saleNumberTaken) records.saleNumberTaken = data.saleNumberTaken;
  return records;
}

}  // namespace sorvanta
