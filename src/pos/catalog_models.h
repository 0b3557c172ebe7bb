// The counter's catalogue as lists for the page: the product grid and the
// category chips, in the order PosController publishes them.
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

#include <optional>
#include <vector>

#include "app/core/row_list_model.h"
#include "data/catalog_records.h"
#include "data/sales_records.h"

namespace sorvanta {

class ProductListModel : public sorvanta::RowListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by the point-of-sale controller")

 public:
  explicit ProductListModel(QObject* parent = nullptr);

  // The products to show, in order; keys must be unique.
  void setItems(std::vector<Item> items);
  const std::vector<Item>& items() const { return items_; }
  std::optional<Item> at(int row) const;

  // Follows the cart: each product's cartQuantity becomes the quantity of
  // its line (a weighed line counts its quantity, 1 after weighing). Only
  // rows whose quantity changed are reported.
  void setCartLines(const std::vector<SaleItem>& lines);
  int cartQuantityOf(const QString& productId) const { return quantities_.value(productId); }

  QVariant data(const QModelIndex& index, int role) const override;

 private:
  void reportQuantity(const QString& productId);

  std::vector<Item> items_;
  QHash<QString, int> rowOfProduct_;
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
