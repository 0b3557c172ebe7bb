// ProductsController: the products page's list and the operations on a
// product: save (from the product editor, with its picture), delete (after
// a confirmation) and the workbook actions. Registered by the main layout
// for its lifetime; it loads when it starts and when its page is shown,
// and in LAN client mode for every change event of "items" or
// "categories" (the page table's reloadBoxes).
//
// Without a search text the list holds the 100 newest products, newest
// first; with one, every product whose name, SKU or barcode contains it in
// any case, in stored order, its rows made a page at a time as the table
// scrolls (count is every match). The search reloads 300 ms after the text
// last changed, and only the load started last shows its result.
//
// Saving never loses a picture or a stock change: the new picture file is
// written, the product stored, and only then the previous file deleted (a
// failed store deletes the new file and keeps the old); an edit keeps the
// stock stored at that moment, so a sale made meanwhile on any PC stays.
#ifndef SORVANTA_CATALOG_PRODUCTS_CONTROLLER_H_
#define SORVANTA_CATALOG_PRODUCTS_CONTROLLER_H_

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/debounce.h"
#include "app/core/list_controller.h"
#include "app/core/workbook_actions.h"
#include "catalog/catalog_access.h"
#include "catalog/product_form.h"
#include "catalog/product_table_model.h"
#include "catalog/product_values.h"
#include "ui/amount_text.h"

namespace sorvanta {

class SessionController;

class ProductsController : public sorvanta::ListController {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("registered by the main layout")
  Q_PROPERTY(int count READ count NOTIFY productsChanged)
  Q_PROPERTY(sorvanta::ProductTableModel* rows READ rows CONSTANT)
  Q_PROPERTY(sorvanta::CategoryChoiceModel* categoryChoices READ categoryChoices CONSTANT)
  Q_PROPERTY(sorvanta::ProductForm* form READ form CONSTANT)
  Q_PROPERTY(sorvanta::WorkbookActions* workbook READ workbook CONSTANT)
  Q_PROPERTY(QString searchText READ searchText WRITE setSearchQuery NOTIFY searchTextChanged)

 public:
  static constexpr int64_t kNewestShown = 100;

  // `session`: the signed-in user and the store; `timer`: the search's
  // wait (the event loop's when null).
  ProductsController(SessionController* session, ProductRecords records, PictureFiles pictures,
                     PageFeedback feedback, WorkbookOperations workbooks = {},
                     std::unique_ptr<DebounceTimer> timer = nullptr, QObject* parent = nullptr);
  ~ProductsController() override;

  // The products listed: every match of the search, also those whose rows
  // are not made yet.
  int count() const { return rows_->total(); }
  // The products whose rows are made, in order.
  const std::vector<Item>& products() const { return rows_->products(); }
  const std::vector<Category>& categories() const { return categories_; }
  ProductTableModel* rows() const { return rows_; }
  CategoryChoiceModel* categoryChoices() const { return categoryChoices_; }
  ProductForm* form() const { return form_; }
  WorkbookActions* workbook() const { return workbook_; }
  const QString& searchText() const { return searchText_; }
  // The session store's currency (empty without a store).
  CurrencyFormat currency() const;
  const ProductRecords& records() const { return records_; }

  Q_INVOKABLE bool allowed(const QString& key) const;

  // Drops a pending search reload as well.
  void onStop() override;

  // Sets the search text; the products reload 300 ms after its last change.
  void setSearchQuery(const QString& text);

  // Loads the products and the categories at the same time, `loading` on
  // until both ended; each failure keeps its own list and is not reported.
  QCoro::Task<void> load() override;
  QCoro::Task<void> loadProducts();
  QCoro::Task<void> loadCategories();

  // The name of the loaded category with that id, or "Uncategorized".
  QString categoryName(const std::optional<std::string>& id) const;

  // Stores a new product (`existing` none) or the edited one, then reloads
  // the products and reports "product.created.success" or
  // "product.updated.success"; any failure (no store, an unreadable
  // picture, a failed write) reports "common.error_occurred" and stores
  // nothing. Returns whether the product was stored.
  QCoro::Task<bool> saveProduct(std::optional<Item> existing, ProductValues values);

  // Asks for confirmation; deletes only when confirmed.
  QCoro::Task<void> confirmDelete(std::string id);
  // Deletes the product, starts removing its picture folder without
  // waiting, reloads and reports "product.deleted.success"; a failed
  // delete or reload reports "product.deleted.error".
  QCoro::Task<void> deleteProduct(std::string id);

  // The page's actions, by row.
  Q_INVOKABLE void openCreate();
  Q_INVOKABLE void openEdit(int row);
  Q_INVOKABLE void requestDelete(int row);

 signals:
  void productsChanged();
  void searchTextChanged(const QString& text);

 private:
  QCoro::Task<bool> loadBoth();
  QCoro::Task<std::unique_ptr<ProductSource>> fetchProducts();
  // Shows the source's first page; false (the rows kept) when it failed.
  bool showProducts(std::unique_ptr<ProductSource> source);

  SessionController* session_;
  ProductRecords records_;
  PictureFiles pictures_;
  ProductTableModel* rows_;
  CategoryChoiceModel* categoryChoices_;
  ProductForm* form_;
  WorkbookActions* workbook_;
  Debouncer* search_;
  std::vector<Category> categories_;
  QString searchText_;
  quint64 productLoads_ = 0;  // loads started; only the latest shows
};

}  // namespace sorvanta

#endif  // SORVANTA_CATALOG_PRODUCTS_CONTROLLER_H_
