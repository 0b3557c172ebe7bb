// InventoryController: the inventory page's state: the listed products
// (those that track stock among the 100 newest, or among every product
// matching the search), the summary counts, and the stock adjustment the
// page's dialog asks for. Registered by the main layout for its lifetime;
// the adjustment dialog's form and the movement history are its children.
//
// The search text reloads the list 300 ms after its last change. In LAN
// client mode the shell reloads the page on every change event of "items"
// or "inventory" (the feature's page declares them).
//
// Single-threaded, on the event loop.
#ifndef SORVANTA_INVENTORY_INVENTORY_CONTROLLER_H_
#define SORVANTA_INVENTORY_INVENTORY_CONTROLLER_H_

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/debounce.h"
#include "app/core/list_controller.h"
#include "data/catalog_records.h"
#include "inventory/inventory_list_model.h"
#include "inventory/inventory_records.h"
#include "inventory/stock_adjust_form.h"
#include "inventory/stock_adjustment.h"
#include "inventory/stock_movements.h"
#include "inventory/stock_status.h"

namespace sorvanta {

class SessionController;

class InventoryController : public sorvanta::ListController {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("registered by the main layout")
  Q_PROPERTY(sorvanta::InventoryListModel* rows READ rows CONSTANT)
  Q_PROPERTY(int count READ count NOTIFY itemsChanged)
  Q_PROPERTY(int lowStockCount READ lowStockCount NOTIFY itemsChanged)
  Q_PROPERTY(int outOfStockCount READ outOfStockCount NOTIFY itemsChanged)
  Q_PROPERTY(int inStockCount READ inStockCount NOTIFY itemsChanged)
  Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged)
  Q_PROPERTY(sorvanta::StockAdjustForm* adjustForm READ adjustForm CONSTANT)
  Q_PROPERTY(sorvanta::StockMovements* movements READ movements CONSTANT)

 public:
  static constexpr int64_t kNewestShown = 100;

  // `session` is read for the signed-in user and the store; `searchTimer`
  // (tests) replaces the search's 300 ms wait.
  InventoryController(SessionController* session, InventoryRecords records,
                      PageFeedback feedback, std::unique_ptr<DebounceTimer> searchTimer = nullptr,
                      QObject* parent = nullptr);
  ~InventoryController() override;

  InventoryListModel* rows() const { return rows_; }
  const std::vector<Item>& items() const { return items_; }
  int count() const { return static_cast<int>(items_.size()); }
  int lowStockCount() const { return counts_.low; }
  int outOfStockCount() const { return counts_.outOfStock; }
  int inStockCount() const { return counts_.inStock; }
  const QString& searchQuery() const { return searchQuery_; }
  StockAdjustForm* adjustForm() const { return adjustForm_; }
  StockMovements* movements() const { return movements_; }
  const InventoryRecords& records() const { return records_; }

  // Sets the search text; the list follows 300 ms after the last change.
  void setSearchQuery(const QString& text);

  // Replaces `items` with the tracked products among the 100 newest (no
  // search text) or among the search's matches, in that order. A failure
  // keeps the list and is not reported; a load overtaken by a later one
  // (a slow search over the LAN) changes nothing.
  QCoro::Task<void> load() override;

  // Adjusts the stock of `product` from its stored stock (see
  // stock_adjustment.h), `quantity` being in base units of `product` as
  // given, then reloads and reports "inventory.adjusted.success"; when the
  // stored product counts in another unit, reports "inventory.unit_changed"
  // and stores nothing; without a signed-in user or a store, or when a step
  // fails, reports "common.error_occurred". Never throws. Gives whether the
  // adjustment was stored.
  QCoro::Task<bool> adjustStock(Item product, std::optional<QString> notes, int64_t quantity,
                                InventoryReason reason, InventoryType type);

  // Whether the signed-in user holds `key` (false when nobody is).
  Q_INVOKABLE bool allowed(const QString& key) const;
  // The translated labels of an InventoryType / InventoryReason (as int).
  Q_INVOKABLE static QString typeLabel(int type);
  Q_INVOKABLE static QString reasonLabel(int reason);

  // The page's row actions, by row index: the adjustment dialog (only for
  // a user holding "inventory.adjust") and the movement history.
  Q_INVOKABLE void openAdjust(int row);
  Q_INVOKABLE void openMovements(int row);

  // Drops a pending search and closes the dialogs' state.
  void onStop() override;

 signals:
  void itemsChanged();
  void searchQueryChanged();
  void adjustRequested();
  void movementsRequested();

 private:
  std::optional<Item> itemAt(int row) const;

  SessionController* session_;
  InventoryRecords records_;
  InventoryListModel* rows_;
  StockAdjustForm* adjustForm_;
  StockMovements* movements_;
  Debouncer* search_;
  QString searchQuery_;
  std::vector<Item> items_;
  StockCounts counts_;
  quint64 loads_ = 0;  // loads started; only the latest sets the list
};

// The label keys of the movement vocabulary.
QString inventoryTypeLabelKey(InventoryType type);
QString inventoryReasonLabelKey(InventoryReason reason);

}  // namespace sorvanta

#endif  // SORVANTA_INVENTORY_INVENTORY_CONTROLLER_H_
