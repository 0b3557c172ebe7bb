// The order in which a product and its picture are stored, so that neither
// a picture nor a stock change is ever lost:
//   1. a picture to keep is copied to a new file of the product;
//   2. an edited product is read as stored now: its stock and its picture
//      path are the current ones (a sale made meanwhile stays);
//   3. the product is stored on the condition that it is still the one
//      read (a new product: that its key is free), in one batch write; a
//      product written in between (a sale on any PC) is read again, up to
//      kMaxProductWriteAttempts times; when storing fails the new file is
//      deleted and the old one kept;
//   4. only then the previous picture file is deleted, when it was
//      replaced or removed (a failure there is ignored).
// A new product takes the opening stock of the form.
#ifndef SORVANTA_CATALOG_PRODUCT_SAVING_H_
#define SORVANTA_CATALOG_PRODUCT_SAVING_H_

#include <QCoroTask>
#include <optional>
#include <string>

#include "catalog/catalog_access.h"
#include "catalog/product_values.h"
#include "data/catalog_records.h"
#include "data/clock.h"

namespace sorvanta {

// Reads and conditional writes of one save before it gives up.
inline constexpr int kMaxProductWriteAttempts = 5;

// Stores the product as above and gives what was stored. Throws on a
// failure of steps 1 to 3 (nothing of the product is changed then; after
// the last conflict, the WriteConflict).
QCoro::Task<Item> storeProduct(ProductRecords records, PictureFiles pictures,
                               std::optional<Item> existing, ProductValues values,
                               std::string storeId, Instant at);

}  // namespace sorvanta

#endif  // SORVANTA_CATALOG_PRODUCT_SAVING_H_
