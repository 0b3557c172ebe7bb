// CategoriesController: the categories page's list in page order, and the
// operations on it: save (from the category editor), reorder (a drag on
// the page), delete (after a confirmation), and the workbook actions.
// Registered by the main layout for its lifetime; it loads when it starts
// and when its page is shown, and in LAN client mode for every change event
// of the box "categories" (the page table's reloadBoxes).
//
// A reorder renumbers a copy of the list and stores the categories whose
// sortOrder changed as one batch, all or nothing, so the box holds one
// drop's order or the one before, never a mix. A drop made while an
// earlier one is being stored waits for it (its order builds on the
// earlier one's), and the batches are stored one after the other in the
// order of the drops. A load that ends while orders are being stored is
// set aside and a fresh load follows them, so the page never shows a
// half-stored order.
#ifndef SORVANTA_CATALOG_CATEGORIES_CONTROLLER_H_
#define SORVANTA_CATALOG_CATEGORIES_CONTROLLER_H_

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/core/list_controller.h"
#include "app/core/workbook_actions.h"
#include "catalog/catalog_access.h"
#include "catalog/category_card_model.h"
#include "catalog/category_form.h"

namespace sorvanta {

class SessionController;

class CategoriesController : public sorvanta::ListController {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("registered by the main layout")
  Q_PROPERTY(int count READ count NOTIFY categoriesChanged)
  Q_PROPERTY(sorvanta::CategoryCardModel* cards READ cards CONSTANT)
  Q_PROPERTY(sorvanta::CategoryForm* form READ form CONSTANT)
  Q_PROPERTY(sorvanta::WorkbookActions* workbook READ workbook CONSTANT)

 public:
  // `session`: the signed-in user (the page's keys) and the store;
  // `workbooks`: the category workbook operations (empty ones are not
  // offered).
  CategoriesController(SessionController* session, CategoryRecords records,
                       PageFeedback feedback, WorkbookOperations workbooks = {},
                       QObject* parent = nullptr);
  ~CategoriesController() override;

  int count() const { return static_cast<int>(categories().size()); }
  const std::vector<Category>& categories() const { return cards_->categories(); }
  CategoryCardModel* cards() const { return cards_; }
  CategoryForm* form() const { return form_; }
  WorkbookActions* workbook() const { return workbook_; }

  // Whether the signed-in user holds `key` (false when nobody is).
  Q_INVOKABLE bool allowed(const QString& key) const;

  // Replaces the list with every stored category in page order. A failure
  // keeps the list and is not reported.
  QCoro::Task<void> load() override;

  // Stores a new category (last in the order: sortOrder is the number of
  // listed categories) or the edited one with the given colour and name,
  // reloads, and reports "category.created.success" or
  // "category.updated.success"; a failure (no store included) reports
  // "common.error_occurred". Returns whether it was stored.
  QCoro::Task<bool> saveCategory(int64_t colorInt, std::optional<Category> existing,
                                 QString name);

  // Moves the category at `from` to `to` (its index after the move), shows
  // the new order at once and stores the renumbered entries as one batch
  // once the drops before it are stored; the task of the drop that found
  // none waiting ends when every queued batch is stored. A failed batch
  // reports "common.error_occurred", drops the batches queued after it
  // and reloads; the batches before it stay. Indexes out of range do
  // nothing.
  QCoro::Task<void> reorder(int from, int to);

  // Asks with "category.delete_confirm"; deletes only on confirmation.
  QCoro::Task<void> confirmDelete(std::string id);
  // Deletes the record only (products keep its id), reloads and reports
  // "category.deleted.success"; a failure reports "category.deleted.error".
  QCoro::Task<void> deleteCategory(std::string id);

  // The page's actions, by card index.
  Q_INVOKABLE void openCreate();
  Q_INVOKABLE void openEdit(int index);
  Q_INVOKABLE void requestDelete(int index);
  Q_INVOKABLE void requestReorder(int from, int to);

 signals:
  void categoriesChanged();

 private:
  void show(std::vector<Category> categories);
  // Stores the queued batches of reorder() in turn.
  QCoro::Task<void> storeOrders();

  SessionController* session_;
  CategoryRecords records_;
  CategoryCardModel* cards_;
  CategoryForm* form_;
  WorkbookActions* workbook_;
  // The renumbered categories of drops not stored yet, oldest first.
  std::deque<std::vector<Category>> pendingOrders_;
  bool storingOrders_ = false;   // storeOrders() runs
  bool loadSetAside_ = false;    // a load ended while it ran
};

}  // namespace sorvanta

#endif  // SORVANTA_CATALOG_CATEGORIES_CONTROLLER_H_
