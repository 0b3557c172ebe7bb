// What the product editor hands to ProductsController::saveProduct: the
// form's values read for the product (texts trimmed, empty texts as
// none, amounts as numbers, the stock in base units), plus the picture
// choice. Plain values.
#ifndef SORVANTA_CATALOG_PRODUCT_VALUES_H_
#define SORVANTA_CATALOG_PRODUCT_VALUES_H_

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

#include "data/enums.h"

namespace sorvanta {

struct ProductValues {
  std::string name{};
  double price = 0;
  double cost = 0;
  // The opening stock in base units; used for a new product only.
  int64_t stock = 0;
  std::optional<std::string> barcode{};
  std::optional<std::string> sku{};
  std::optional<std::string> description{};
  std::optional<int64_t> colorInt{};
  std::optional<std::string> categoryId{};
  bool trackStock = true;
  SoldBy soldBy = SoldBy::each;
  std::optional<UnitDisplay> unitDisplay{};  // only when sold by fraction
  bool isActive = true;
  bool isFavorite = false;
  // The picture to store (a stored path or a freshly cropped file), or none.
  std::optional<QString> imagePath{};
  // The user removed the product's picture.
  bool imageRemoved = false;
};

}  // namespace sorvanta

#endif  // SORVANTA_CATALOG_PRODUCT_VALUES_H_
