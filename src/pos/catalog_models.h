// The counter's catalogue as lists for the page: the product grid and the
// category chips, in the order PosController publishes them.
//
// ProductListModel shows the products of a ProductSource a page at a time:
// the first page when the source is set, each next one when the grid
// scrolls to the end (canFetchMore/fetchMore), so that a search over many
// products makes the rows of the first screen only.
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

#include "app/core/row_list_model.h"
#include "data/catalog_records.h"
#include "data/sales_records.h"
#include "pos/product_source.h"

namespace sorvanta {

class ProductListModel : public sorvanta::RowListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by the point-of-sale controller")

 public:
  explicit ProductListModel(QObject* parent = nullptr);

  // The rows a page holds.
  static constexpr size_t kPage = 40;

  // The products to show come from source: its first page at once, in
  // place of the rows shown (rows whose product stays are kept), the next
  // ones as the grid asks. A product that a source gives again is left out.
  // A source whose first page fails (throws) changes nothing.
  void setSource(std::unique_ptr<ProductSource> source);
  // setSource of the list.
  void setItems(std::vector<Item> items);
  // The products of the rows made so far, in order.
  const std::vector<Item>& items() const { return items_; }
  std::optional<Item> at(int row) const;

  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

  // Follows the cart: each product's cartQuantity becomes the quantity of
  // its line (a weighed line counts its quantity, 1 after weighing). Only
  // rows whose quantity changed are reported.
  void setCartLines(const std::vector<SaleItem>& lines);
  int cartQuantityOf(const QString& productId) const { return quantities_.value(productId); }

  QVariant data(const QModelIndex& index, int role) const override;

 private:
  void reportQuantity(const QString& productId);
  // The rows of the products not shown yet, which join items_.
  QList<Row> takeNew(std::vector<Item> items);

  std::unique_ptr<ProductSource> source_;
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
