#include "catalog/catalog_access.h"

#include <QFile>

#include <stdexcept>

#include "data/catalog_repositories.h"
#include "data/offline_db.h"
#include "data/storage_service.h"

namespace sorvanta {

CategoryRecords dataCategoryRecords() {
  CategoryRecords r;
  r.getAll = [] { return CategoryRepository::getAll(); };
  r.save = [](Category c) { return CategoryRepository::save(std::move(c)); };
  r.saveAll = [](std::vector<Category> categories) {
    std::vector<std::pair<std::string, vorn::Map>> entries;
    entries.reserve(categories.size());
    for (const Category& c : categories) entries.emplace_back(c.id, c.toJson());
    return OfflineDB::putAll("categories", std::move(entries));
  };
  r.remove = [](std::string id) { return CategoryRepository::remove(std::move(id)); };
  return r;
}

namespace {

// On the local box through its search index, so that only the rows shown
// are decoded; in client mode the server's answer, whole.
QCoro::Task<std::unique_ptr<ProductSource>> searchInPages(std::string text) {
  if (OfflineDB::localBox("items")) co_return std::make_unique<KeyOrderSearchSource>(text);
  co_return std::make_unique<ListProductSource>(co_await ItemRepository::search(std::move(text)));
}

// Through the field index of "barcode" (locally), or on the LAN server.
QCoro::Task<std::vector<Item>> productsWithBarcode(std::string barcode) {
  auto query = OfflineDB::collection("items");
  query->where({.field = "barcode", .isEqualTo = std::move(barcode)});
  const std::vector<vorn::Map> maps = co_await query->get();
  std::vector<Item> items;
  items.reserve(maps.size());
  for (const vorn::Map& map : maps) items.push_back(Item::fromJson(map));
  co_return items;
}

}  // namespace

ProductRecords dataProductRecords() {
  ProductRecords r;
  r.latest = [](int64_t n) { return ItemRepository::latest(n); };
  r.search = searchInPages;
  r.withBarcode = productsWithBarcode;
  r.read = [](std::string id) { return OfflineDB::get("items", std::move(id)); };
  r.count = [] { return ItemRepository::count(); };
  r.write = [](std::vector<RecordWrite> writes) { return OfflineDB::write(std::move(writes)); };
  r.remove = [](std::string id) { return ItemRepository::remove(std::move(id)); };
  r.removePictureFolder = [](std::string id) {
    return ItemRepository::deleteImageFolder(std::move(id));
  };
  r.categories = [] { return CategoryRepository::getAll(); };
  return r;
}

namespace {

QCoro::Task<QByteArray> readWholeFile(QString path) {
  QFile file(StorageService::resolvePath(path));
  if (!file.open(QIODevice::ReadOnly)) {
    throw std::runtime_error("picture unreadable: " + file.errorString().toStdString());
  }
  co_return file.readAll();
}

}  // namespace

PictureFiles storedPictureFiles() {
  PictureFiles f;
  f.read = readWholeFile;
  f.write = [](QByteArray png, QString productId) {
    return StorageService::saveImage(std::move(png), StorageDir::products, std::move(productId),
                                     std::nullopt);
  };
  f.remove = [](QString productId, QString storedPath) {
    return StorageService::deleteImage(StorageDir::products, std::move(productId),
                                       std::move(storedPath));
  };
  return f;
}

}  // namespace sorvanta
