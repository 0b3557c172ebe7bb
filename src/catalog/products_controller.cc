#include "catalog/products_controller.h"

#include <QPointer>

#include "app/core/guarded_task.h"
#include "app/core/session_controller.h"
#include "app/core/ui_text.h"
#include "catalog/catalog_log.h"
#include "catalog/product_saving.h"

namespace sorvanta {

ProductsController::ProductsController(SessionController* session, ProductRecords records,
                                       PictureFiles pictures, PageFeedback feedback,
                                       WorkbookOperations workbooks,
                                       std::unique_ptr<DebounceTimer> timer, QObject* parent)
    : ListController(lcCatalog(), feedback, parent),
      session_(session),
      records_(std::move(records)),
      pictures_(std::move(pictures)),
      rows_(new ProductTableModel(
          [this](double amount) {
            return QString::fromStdString(formatMoneyText(amount, currency()));
          },
          [this](const std::optional<std::string>& id) { return categoryName(id); }, this)),
      categoryChoices_(new CategoryChoiceModel(this)),
      form_(new ProductForm(this, this)) {
  watchForm(form_);
  search_ = debounceObservable(
      this, &ProductsController::searchTextChanged, [this](const QString&) { loadProducts(); },
      std::move(timer));
  WorkbookActions::Setup setup;
  setup.entityKey = QStringLiteral("product");
  setup.exportErrorKey = QStringLiteral("product.export.error");
  setup.importErrorKey = QStringLiteral("product.import.invalid_file");
  setup.templateErrorKey = QStringLiteral("product.template.error");
  setup.count = [this] { return records_.count(); };
  setup.storeId = [this]() -> std::optional<std::string> {
    if (!session_ || !session_->currentStore()) return std::nullopt;
    return session_->currentStore()->id;
  };
  setup.afterImport = [this] { reload(); };
  workbook_ = new WorkbookActions(std::move(workbooks), std::move(setup), std::move(feedback), this);
}

ProductsController::~ProductsController() = default;

bool ProductsController::allowed(const QString& key) const {
  if (!session_ || !session_->currentUser()) return false;
  return session_->currentUser()->hasPermission(key.toStdString());
}

void ProductsController::onStop() {
  search_->cancel();
  ListController::onStop();
}

CurrencyFormat ProductsController::currency() const {
  if (!session_ || !session_->currentStore()) return {};
  const Store& store = *session_->currentStore();
  return {store.currencyCode, store.currencySymbol};
}

void ProductsController::setSearchQuery(const QString& text) {
  if (text == searchText_) return;
  searchText_ = text;
  emit searchTextChanged(text);
}

QCoro::Task<void> ProductsController::load() { co_await read("load", loadBoth()); }

QCoro::Task<bool> ProductsController::loadBoth() {
  // Both start at once; each reports to its own list.
  QCoro::Task<void> products = loadProducts();
  QCoro::Task<void> categories = loadCategories();
  co_await std::move(products);
  co_await std::move(categories);
  co_return true;
}

QCoro::Task<std::unique_ptr<ProductSource>> ProductsController::fetchProducts() {
  const std::string text = searchText_.toStdString();
  // Copied: the controller may go while the read waits.
  const ProductRecords records = records_;
  if (text.empty()) {
    co_return std::make_unique<ListProductSource>(co_await records.latest(kNewestShown));
  }
  co_return co_await records.search(text);
}

bool ProductsController::showProducts(std::unique_ptr<ProductSource> source) {
  try {
    rows_->setSource(std::move(source));
  } catch (const std::exception& e) {
    qCDebug(lcCatalog).noquote() << "ProductsController.showProducts() -> error:" << e.what();
    return false;
  }
  emit productsChanged();
  return true;
}

QCoro::Task<void> ProductsController::loadProducts() {
  QPointer<ProductsController> self(this);
  const quint64 serial = ++productLoads_;
  std::optional<std::unique_ptr<ProductSource>> source = co_await guarded(
      this, [this] { return stopped(); }, log(), "loadProducts", fetchProducts());
  if (!source || !self || serial != productLoads_) co_return;
  showProducts(std::move(*source));
}

QCoro::Task<void> ProductsController::loadCategories() {
  QPointer<ProductsController> self(this);
  std::optional<std::vector<Category>> categories = co_await guarded(
      this, [this] { return stopped(); }, log(), "loadCategories", records_.categories());
  if (!categories || !self) co_return;
  categories_ = std::move(*categories);
  categoryChoices_->setCategories(categories_);
  // The category column follows the names.
  rows_->refreshTexts();
  emit productsChanged();
}

QString ProductsController::categoryName(const std::optional<std::string>& id) const {
  if (id) {
    for (const Category& c : categories_) {
      if (c.id == *id) return QString::fromStdString(c.name);
    }
  }
  return uiText(QStringLiteral("category.uncategorized"));
}

QCoro::Task<bool> ProductsController::saveProduct(std::optional<Item> existing,
                                                  ProductValues values) {
  QPointer<ProductsController> self(this);
  if (!session_ || !session_->currentStore()) {
    co_return co_await change("saveProduct", refused("no store in the session"));
  }
  const bool creating = !existing;
  const GuardedResult<Item> stored = co_await guarded(
      this, [this] { return stopped(); }, log(), "saveProduct",
      storeProduct(records_, pictures_, std::move(existing), std::move(values),
                   session_->currentStore()->id, now()));
  if (!self || stopped()) co_return stored.has_value();
  if (!stored) {
    notifyError();
    co_return false;
  }
  co_await loadProducts();
  if (!self || stopped()) co_return true;
  notify(SnackType::success, creating ? "product.created.success" : "product.updated.success");
  co_return true;
}

QCoro::Task<void> ProductsController::confirmDelete(std::string id) {
  const bool yes = co_await confirmed();
  if (yes) co_await deleteProduct(std::move(id));
}

namespace {

// Runs on its own: nobody waits for it and its failure is only logged.
QCoro::Task<void> removePictureFolder(ProductRecords records, std::string id) {
  try {
    co_await records.removePictureFolder(id);
  } catch (const std::exception& e) {
    qCDebug(lcCatalog).noquote() << "ProductsController.deleteProduct() -> picture folder:"
                                 << e.what();
  }
}

}  // namespace

QCoro::Task<void> ProductsController::deleteProduct(std::string id) {
  QPointer<ProductsController> self(this);
  const GuardedResult<void> removed = co_await guarded(
      this, [this] { return stopped(); }, log(), "deleteProduct", records_.remove(id));
  if (!self || stopped()) co_return;
  if (!removed) {
    notify(SnackType::error, "product.deleted.error");
    co_return;
  }
  removePictureFolder(records_, std::move(id));
  const quint64 serial = ++productLoads_;
  std::optional<std::unique_ptr<ProductSource>> source = co_await guarded(
      this, [this] { return stopped(); }, log(), "deleteProduct", fetchProducts());
  if (!self || stopped()) co_return;
  if (!source || (serial == productLoads_ && !showProducts(std::move(*source)))) {
    notify(SnackType::error, "product.deleted.error");
    co_return;
  }
  notify(SnackType::success, "product.deleted.success");
}

void ProductsController::openCreate() {
  if (!allowed(QStringLiteral("items.create"))) return;
  form_->openFor(std::nullopt);
  emit formRequested();
}

void ProductsController::openEdit(int row) {
  std::optional<Item> item = rows_->at(row);
  if (!item || !allowed(QStringLiteral("items.update"))) return;
  form_->openFor(std::move(item));
  emit formRequested();
}

void ProductsController::requestDelete(int row) {
  std::optional<Item> item = rows_->at(row);
  if (!item || !allowed(QStringLiteral("items.delete"))) return;
  confirmDelete(item->id);
}

}  // namespace sorvanta
