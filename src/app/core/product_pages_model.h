// ProductPagesModel: the base of a list of products that come from a
// ProductSource a page at a time: the first page when the source is set,
// each next one when the view scrolls to the end (canFetchMore/fetchMore),
// so that a search over many products decodes and makes the rows of the
// first screen only. A product that the source gives again is left out.
// What a row holds is the subclass's (rowOf); its key is the product id.
#ifndef SORVANTA_APP_CORE_PRODUCT_PAGES_MODEL_H_
#define SORVANTA_APP_CORE_PRODUCT_PAGES_MODEL_H_

#include <QHash>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "app/core/row_list_model.h"
#include "data/catalog_records.h"
#include "data/product_source.h"

namespace sorvanta {

class ProductPagesModel : public sorvanta::RowListModel {
  Q_OBJECT
  QML_ANONYMOUS

 public:
  // `page`: the products made into rows at a time (more than a screen).
  ProductPagesModel(std::vector<QByteArray> roles, size_t page, QObject* parent = nullptr);

  // The products to show come from source: its first page at once, in
  // place of the rows shown (rows whose product stays are kept), the next
  // ones as the view asks. A source whose first page fails (throws)
  // changes nothing and the error passes on.
  void setSource(std::unique_ptr<ProductSource> source);
  // setSource of the list.
  void setItems(std::vector<Item> items);
  // The products of the rows made so far, in order.
  const std::vector<Item>& items() const { return items_; }
  std::optional<Item> at(int row) const;
  // The row of the product, or -1 when it has none (yet).
  int rowOfProduct(const QString& productId) const { return rowOfProduct_.value(productId, -1); }
  // How many products the source gives in all when it knows, else the rows
  // made so far.
  int total() const;

  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

 protected:
  // The row of a product; its first value must be the product's id.
  virtual Row rowOf(const Item& item) const = 0;
  // Makes the rows made so far again, in place (what rowOf shows changed).
  void remakeRows();

 private:
  // The rows of the products not shown yet, which join items_.
  QList<Row> takeNew(std::vector<Item> items);

  size_t page_;
  std::unique_ptr<ProductSource> source_;
  std::vector<Item> items_;
  QHash<QString, int> rowOfProduct_;
};

}  // namespace sorvanta

#endif  // SORVANTA_APP_CORE_PRODUCT_PAGES_MODEL_H_
