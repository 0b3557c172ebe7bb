// The record and file operations the catalogue pages work with. Every
// operation runs on the event loop; a failing one throws and the
// controller that started it reports it. The data*() functions give the
// data layer's and the storage service's, which work alike in standalone,
// server and client mode; tests pass their own.
#ifndef SORVANTA_CATALOG_CATALOG_ACCESS_H_
#define SORVANTA_CATALOG_CATALOG_ACCESS_H_

#include <QByteArray>
#include <QString>

#include <QCoroTask>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/catalog_records.h"
#include "data/product_source.h"
#include "data/record_writes.h"

namespace sorvanta {

// The box "categories".
struct CategoryRecords {
  // Every category, in key order.
  std::function<QCoro::Task<std::vector<Category>>()> getAll;
  // Stores the category under its id, replacing one with the same id.
  std::function<QCoro::Task<void>(Category category)> save;
  // Stores every category of the batch under its id, all or nothing.
  std::function<QCoro::Task<void>(std::vector<Category> categories)> saveAll;
  std::function<QCoro::Task<void>(std::string id)> remove;
};

// The box "items", and the categories the products page names.
struct ProductRecords {
  // The n newest products, newest first.
  std::function<QCoro::Task<std::vector<Item>>(int64_t n)> latest;
  // Every product whose name, SKU or barcode contains the text (case
  // folded), in key order, without limit, handed out a page at a time.
  std::function<QCoro::Task<std::unique_ptr<ProductSource>>(std::string text)> search;
  // Every product whose barcode is exactly the text, in key order.
  std::function<QCoro::Task<std::vector<Item>>(std::string barcode)> withBarcode;
  // The product's map as stored under the id, or none.
  std::function<QCoro::Task<std::optional<vorn::Map>>(std::string id)> read;
  std::function<QCoro::Task<int64_t>()> count;
  // Stores the batch all or nothing (OfflineDB::write); throws
  // WriteConflict, with nothing stored, when a condition fails.
  std::function<QCoro::Task<void>(std::vector<RecordWrite> writes)> write;
  std::function<QCoro::Task<void>(std::string id)> remove;
  // Deletes the product's picture folder with its content (this PC only).
  std::function<QCoro::Task<void>(std::string id)> removePictureFolder;
  std::function<QCoro::Task<std::vector<Category>>()> categories;
};

// Product pictures on this PC's data folder.
struct PictureFiles {
  // The whole file at a stored (or absolute) path; throws when unreadable.
  std::function<QCoro::Task<QByteArray>(QString path)> read;
  // Writes the PNG bytes as a new file of the product and gives its stored
  // path; deletes nothing.
  std::function<QCoro::Task<QString>(QByteArray png, QString productId)> write;
  // Deletes the product's file named by the stored path; false when there
  // was none.
  std::function<QCoro::Task<bool>(QString productId, QString storedPath)> remove;
};

CategoryRecords dataCategoryRecords();
ProductRecords dataProductRecords();
PictureFiles storedPictureFiles();

}  // namespace sorvanta

#endif  // SORVANTA_CATALOG_CATALOG_ACCESS_H_
