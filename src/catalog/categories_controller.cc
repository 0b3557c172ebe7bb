#include "catalog/categories_controller.h"

#include <QPointer>

#include "app/core/guarded_task.h"
#include "app/core/session_controller.h"
#include "catalog/catalog_log.h"
#include "catalog/category_order.h"
#include "data/record_id.h"

namespace sorvanta {

CategoriesController::CategoriesController(SessionController* session, CategoryRecords records,
                                           PageFeedback feedback, WorkbookOperations workbooks,
                                           QObject* parent)
    : ListController(lcCatalog(), feedback, parent),
      session_(session),
      records_(std::move(records)),
      cards_(new CategoryCardModel(this)),
      form_(new CategoryForm(this, this)) {
  watchForm(form_);
  WorkbookActions::Setup setup;
  // Every workbook failure of the categories says "common.error_occurred"
  // (the Setup's default).
  setup.entityKey = QStringLiteral("category");
  setup.count = [this]() -> QCoro::Task<int64_t> {
    // What an export writes: every stored category.
    const std::vector<Category> all = co_await records_.getAll();
    co_return static_cast<int64_t>(all.size());
  };
  setup.storeId = [this]() -> std::optional<std::string> {
    if (!session_ || !session_->currentStore()) return std::nullopt;
    return session_->currentStore()->id;
  };
  setup.afterImport = [this] { reload(); };
  workbook_ = new WorkbookActions(std::move(workbooks), std::move(setup), std::move(feedback), this);
}

CategoriesController::~CategoriesController() = default;

bool CategoriesController::allowed(const QString& key) const {
  if (!session_ || !session_->currentUser()) return false;
  return session_->currentUser()->hasPermission(key.toStdString());
}

void CategoriesController::show(std::vector<Category> categories) {
  cards_->setCategories(std::move(categories));
  emit categoriesChanged();
}

QCoro::Task<void> CategoriesController::load() {
  std::optional<std::vector<Category>> stored = co_await read("load", records_.getAll());
  if (!stored) co_return;
  if (storingOrders_) {
    loadSetAside_ = true;
    co_return;
  }
  show(sortedCategories(std::move(*stored)));
}

QCoro::Task<bool> CategoriesController::saveCategory(int64_t colorInt,
                                                     std::optional<Category> existing,
                                                     QString name) {
  if (!session_ || !session_->currentStore()) {
    co_return co_await change("saveCategory", refused("no store in the session"));
  }
  const Instant at = now();
  Category category;
  category.id = existing ? existing->id : generateId();
  category.storeId = session_->currentStore()->id;
  category.name = name.toStdString();
  category.colorInt = colorInt;
  category.imagePath = existing ? existing->imagePath : std::nullopt;
  category.sortOrder = existing ? existing->sortOrder : static_cast<int64_t>(count());
  category.synced = false;
  category.createdAt = existing ? existing->createdAt : at;
  category.updatedAt = at;
  co_return co_await change("saveCategory", records_.save(std::move(category)),
                            existing ? "category.updated.success" : "category.created.success");
}

QCoro::Task<void> CategoriesController::reorder(int from, int to) {
  const int n = count();
  if (from < 0 || from >= n || to < 0 || to >= n) co_return;
  Renumbering plan = renumberCategories(movedCategory(categories(), from, to), now());
  show(plan.categories);
  if (plan.changed.empty()) co_return;
  std::vector<Category> batch;
  batch.reserve(plan.changed.size());
  for (size_t j : plan.changed) batch.push_back(plan.categories[j]);
  pendingOrders_.push_back(std::move(batch));
  // A drop made while orders are stored waits in the queue.
  if (storingOrders_) co_return;
  co_await storeOrders();
}

QCoro::Task<void> CategoriesController::storeOrders() {
  QPointer<CategoriesController> self(this);
  storingOrders_ = true;
  bool failed = false;
  while (!pendingOrders_.empty()) {
    std::vector<Category> batch = std::move(pendingOrders_.front());
    pendingOrders_.pop_front();
    const GuardedResult<void> stored = co_await guarded(
        this, [this] { return stopped(); }, log(), "reorder", records_.saveAll(std::move(batch)));
    if (!self || stopped()) co_return;
    if (!stored) {
      // The drops after it renumbered an order that is not stored.
      failed = true;
      pendingOrders_.clear();
      break;
    }
  }
  storingOrders_ = false;
  if (failed) notifyError();
  if (failed || std::exchange(loadSetAside_, false)) co_await load();
}

QCoro::Task<void> CategoriesController::confirmDelete(std::string id) {
  const bool yes = co_await confirmed("category.delete_confirm");
  if (yes) co_await deleteCategory(std::move(id));
}

QCoro::Task<void> CategoriesController::deleteCategory(std::string id) {
  QPointer<CategoriesController> self(this);
  const bool deleted = co_await change("deleteCategory", records_.remove(std::move(id)),
                                       "category.deleted.success", /*silentFailure=*/true);
  if (!deleted && self && !stopped()) notify(SnackType::error, "category.deleted.error");
}

void CategoriesController::openCreate() {
  if (!allowed(QStringLiteral("categories.create"))) return;
  form_->openFor(std::nullopt);
  emit formRequested();
}

void CategoriesController::openEdit(int index) {
  std::optional<Category> category = cards_->at(index);
  if (!category || !allowed(QStringLiteral("categories.update"))) return;
  form_->openFor(std::move(category));
  emit formRequested();
}

void CategoriesController::requestDelete(int index) {
  std::optional<Category> category = cards_->at(index);
  if (!category || !allowed(QStringLiteral("categories.delete"))) return;
  confirmDelete(category->id);
}

void CategoriesController::requestReorder(int from, int to) {
  if (!allowed(QStringLiteral("categories.update"))) return;
  reorder(from, to);
}

}  // namespace sorvanta
