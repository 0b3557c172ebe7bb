#include "catalog/product_saving.h"

#include <exception>

#include "data/record_id.h"

namespace sorvanta {

QCoro::Task<Item> storeProduct(ProductRecords records, PictureFiles pictures,
                               std::optional<Item> existing, ProductValues values,
                               std::string storeId, Instant at) {
  const std::string id = existing ? existing->id : generateId();
  std::optional<Item> current;
  if (existing) {
    current = co_await records.getById(id);
    // Deleted meanwhile on another PC: the edit stores the copy it began
    // from.
    if (!current) current = existing;
  }
  const std::optional<std::string> previous = current ? current->imagePath : std::nullopt;

  std::optional<std::string> written;
  if (values.imagePath) {
    QByteArray png = co_await pictures.read(*values.imagePath);
    const QString path = co_await pictures.write(std::move(png), QString::fromStdString(id));
    written = path.toStdString();
  }

  Item item;
  item.id = id;
  item.storeId = std::move(storeId);
  item.name = std::move(values.name);
  item.colorInt = values.colorInt;
  item.imagePath = written ? written : (values.imageRemoved ? std::nullopt : previous);
  item.categoryId = std::move(values.categoryId);
  item.description = std::move(values.description);
  item.sku = std::move(values.sku);
  item.barcode = std::move(values.barcode);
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

  std::exception_ptr failure;
  try {
    co_await records.save(item);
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

  if (previous && previous != item.imagePath) {
    try {
      co_await pictures.remove(QString::fromStdString(id), QString::fromStdString(*previous));
    } catch (...) {
      // The product no longer names it: a file left over harms nothing.
    }
  }
  co_return item;
}

}  // namespace sorvanta
