// The counter's catalogue as lists for the page: the product grid and the
// category chips, in the order PosController publishes them.
//
// ProductListModel shows the products of a ProductSource a page at a time
// (ProductPagesModel), so that a search over many products makes the rows
// of the grid's first screen only.
//
// ProductListModel roles: productId (the key), name, price, color (the
// product's colour as "#AARRGGBB", or "" when it has none), imageUrl (a
// file: URL of its picture, or empty), isFavorite, outOfStock (it tracks
// stock and has less than 1), soldByFraction, unitSuffix ("kg" when a
// product sold by fraction has no unit), cartQuantity (the quantity of its
// cart line, 0 when it has none).
//
// CategoryListModel roles: categoryId (the key), name, color ("" when
// none).
#ifndef SORVANTA_POS_CATALOG_MODELS_H_
#define SORVANTA_POS_CATALOG_MODELS_H_

#include <QHash>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/core/product_pages_model.h"
#include "app/core/row_list_model.h"
#include "data/catalog_records.h"
#include "data/sales_records.h"
#include "pos/product_source.h"

namespace sorvanta {

class ProductListModel : public sorvanta::ProductPagesModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by the point-of-sale controller")

 public:
  explicit ProductListModel(QObject* parent = nullptr);

  // The rows a page holds.
  static constexpr size_t kPage = 40;

  // Follows the cart: each product's cartQuantity becomes the quantity of
  // its line (a weighed line counts its quantity, 1 after weighing). Only
  // rows whose quantity changed are reported.
  void setCartLines(const std::vector<SaleItem>& lines);
  int cartQuantityOf(const QString& productId) const { return quantities_.value(productId); }

  QVariant data(const QModelIndex& index, int role) const override;

 protected:
  Row rowOf(const Item& item) const override;

 private:
  void reportQuantity(const QString& productId);

  QHash<QString, int> quantities_;
  int quantityRole_;
};

class CategoryListModel : public sorvanta::RowListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by the point-of-sale controller")

 public:
  explicit CategoryListModel(QObject* parent = nullptr);

  void setCategories(const std::vector<Category>& categories);
};

// The unit suffix a product sold by fraction is weighed in: its unit's, or
// "kg" when it has none.
QString weighingSuffix(const Item& item);

}  // namespace sorvanta

#endif  // SORVANTA_POS_CATALOG_MODELS_H_
