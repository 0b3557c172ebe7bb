// The products page's table, one row per product in the controller's
// order, made a page at a time as the table scrolls (ProductPagesModel).
// Roles: productId (the key), name, price and cost (money texts of
// the store's currency), stock (the product's map form for StockBadge:
// trackStock, stock, soldBy, unitDisplay), sku and barcode ("" when none),
// category (the category's name, or "Uncategorized"), color ("#AARRGGBB"
// or ""), imageUrl (file: URL of its picture, or "").
//
// ChoiceListModel: a fixed list of choices of a picker. Roles: value (the
// key) and labelKey (a translation key).
//
// CategoryChoiceModel: the product editor's category picker: first ""
// ("Uncategorized"), then every loaded category by name. Roles:
// categoryId (the key), name.
#ifndef SORVANTA_CATALOG_PRODUCT_TABLE_MODEL_H_
#define SORVANTA_CATALOG_PRODUCT_TABLE_MODEL_H_

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "app/core/product_pages_model.h"
#include "app/core/row_list_model.h"
#include "data/catalog_records.h"

namespace sorvanta {

class ProductTableModel : public sorvanta::ProductPagesModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by the products controller")

 public:
  // `money`: an amount as money text; `categoryName`: the category column.
  using MoneyText = std::function<QString(double)>;
  using CategoryName = std::function<QString(const std::optional<std::string>&)>;

  // The rows a page holds: more than the tallest window shows.
  static constexpr size_t kPage = 50;

  // money and categoryName are asked for every row made, also later as
  // the table scrolls.
  ProductTableModel(MoneyText money, CategoryName categoryName, QObject* parent = nullptr);

  const std::vector<Item>& products() const { return items(); }
  // Makes the rows made so far again: the currency or the category names
  // changed.
  void refreshTexts() { remakeRows(); }

 protected:
  Row rowOf(const Item& item) const override;

 private:
  MoneyText money_;
  CategoryName categoryName_;
};

class ChoiceListModel : public sorvanta::RowListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by a form")

 public:
  ChoiceListModel(std::vector<std::pair<int, QString>> choices, QObject* parent = nullptr);
};

class CategoryChoiceModel : public sorvanta::RowListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by the products controller")

 public:
  explicit CategoryChoiceModel(QObject* parent = nullptr);

  void setCategories(const std::vector<Category>& categories);
  // The row of the category id ("" for none), or -1 when not listed.
  Q_INVOKABLE int rowOf(const QString& categoryId) const;
};

}  // namespace sorvanta

#endif  // SORVANTA_CATALOG_PRODUCT_TABLE_MODEL_H_
