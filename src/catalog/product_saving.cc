#include "catalog/product_saving.h"

#include <exception>

#include "data/record_id.h"

namespace sorvanta {
namespace {

// The product the form's values make, over what is stored now (none for a
// new product, or one deleted meanwhile).
Item productOf(const std::string& id, const std::optional<Item>& current,
               const std::optional<std::string>& written, const ProductValues& values,
               const std::string& storeId, Instant at) {
  const std::optional<std::string> previous = current ? current->imagePath : std::nullopt;
  Item item;
  item.id = id;
  item.storeId = storeId;
  item.name = values.name;
  item.colorInt = values.colorInt;
  item.imagePath = written ? written : (values.imageRemoved ? std::nullopt : previous);
  item.categoryId = values.categoryId;
  item.description = values.description;
  item.sku = values.sku;
  item.barcode = values.barcode;
  item.price = values.price;
  item.cost = values.cost;
  item.stock = current ? current->stock : values.stock;
  item.trackStock = values.trackStock;
  item.soldBy = values.soldBy;
  item.unitDisplay = values.soldBy == SoldBy::fraction ? values.unitDisplay : std::nullopt;
  item.isActive = values.isActive;
  item.isFavorite = values.isFavorite;
  item.synced = false;
  item.createdAt = current ? current->createdAt : at;
  item.updatedAt = at;
  return item;
}

struct Stored {
  Item item;
  std::optional<std::string> previousPicture;  // as stored just before
};

// Reads, builds and writes on the condition that the record is still the
// one read, reading again after a conflict.
QCoro::Task<Stored> writeProduct(const ProductRecords& records, const std::string& id,
                                 const std::optional<Item>& existing,
                                 const std::optional<std::string>& written,
                                 const ProductValues& values, const std::string& storeId,
                                 Instant at) {
  for (int attempt = 1;; ++attempt) {
    std::optional<vorn::Map> read;
    std::optional<Item> current;
    if (existing) {
      read = co_await records.read(id);
      // Deleted meanwhile on another PC: the edit stores the copy it began
      // from, as long as the key stays free.
      current = read ? Item::fromJson(*read) : existing;
    }
    Stored stored;
    stored.item = productOf(id, current, written, values, storeId, at);
    if (current) stored.previousPicture = current->imagePath;
    std::vector<RecordWrite> writes;
    writes.push_back(
        RecordWrite::put("items", id, stored.item.toJson()).ifStored(std::move(read)));
    try {
      co_await records.write(std::move(writes));
      co_return stored;
    } catch (const WriteConflict&) {
      // A sale or another edit wrote the product since it was read.
      if (attempt >= kMaxProductWriteAttempts) throw;
    }
  }
}

}  // namespace

QCoro::Task<Item> storeProduct(ProductRecords records, PictureFiles pictures,
                               std::optional<Item> existing, ProductValues values,
                               std::string storeId, Instant at) {
  const std::string id = existing ? existing->id : generateId();

  std::optional<std::string> written;
  if (values.imagePath) {
    QByteArray png = co_await pictures.read(*values.imagePath);
    const QString path = co_await pictures.write(std::move(png), QString::fromStdString(id));
    written = path.toStdString();
  }

  std::optional<Stored> stored;
  std::exception_ptr failure;
  try {
    stored = co_await writeProduct(records, id, existing, written, values, storeId, at);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    if (written) {
      try {
        co_await pictures.remove(QString::fromStdString(id), QString::fromStdString(*written));
      } catch (...) {
        // The store failed already; that error is the one to report.
      }
    }
    std::rethrow_exception(failure);
  }

  const std::optional<std::string>& previous = stored->previousPicture;
  if (previous && previous != stored->item.imagePath) {
    try {
      co_await pictures.remove(QString::fromStdString(id), QString::fromStdString(*previous));
    } catch (...) {
      // The product no longer names it: a file left over harms nothing.
    }
  }
  co_return std::move(stored->item);
}

}  // namespace sorvanta
