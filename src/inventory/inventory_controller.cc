#include "inventory/inventory_controller.h"

#include <QPointer>

#include <algorithm>

#include "app/core/session_controller.h"
#include "app/core/ui_text.h"
#include "inventory/inventory_log.h"

namespace sorvanta {
namespace {

// storeAdjustment as the write a change() awaits; `*unitChanged` is set
// when it refused because the product's unit changed.
QCoro::Task<void> adjusted(InventoryRecords records, std::string itemId, Adjustment adjustment,
                           Adjuster by, bool* unitChanged) {
  try {
    co_await storeAdjustment(std::move(records), std::move(itemId), std::move(adjustment),
                             std::move(by));
  } catch (const UnitChanged&) {
    *unitChanged = true;
    throw;
  }
}

}  // namespace

QString inventoryTypeLabelKey(InventoryType type) {
  switch (type) {
    case InventoryType::stockIn:
      return QStringLiteral("inventory.stock_in");
    case InventoryType::stockOut:
      return QStringLiteral("inventory.stock_out");
    case InventoryType::adjustment:
      break;
  }
  return QStringLiteral("inventory.adjustment");
}

QString inventoryReasonLabelKey(InventoryReason reason) {
  switch (reason) {
    case InventoryReason::sale:
      return QStringLiteral("inventory.reason_sale");
    case InventoryReason::purchase:
      return QStringLiteral("inventory.reason_purchase");
    case InventoryReason::damage:
      return QStringLiteral("inventory.reason_damage");
    case InventoryReason::refund:
      return QStringLiteral("inventory.reason_refund");
    case InventoryReason::other:
      break;
  }
  return QStringLiteral("inventory.reason_other");
}

InventoryController::InventoryController(SessionController* session, InventoryRecords records,
                                         PageFeedback feedback,
                                         std::unique_ptr<DebounceTimer> searchTimer,
                                         QObject* parent)
    : ListController(lcInventory(), std::move(feedback), parent),
      session_(session),
      records_(std::move(records)),
      rows_(new InventoryListModel(this)),
      adjustForm_(new StockAdjustForm(this, this)),
      movements_(new StockMovements(records_.movementsOf, this)),
      search_(new Debouncer([this](const QString&) { reload(); }, std::move(searchTimer), this)) {
  watchForm(adjustForm_);
}

InventoryController::~InventoryController() = default;

void InventoryController::onStop() {
  search_->cancel();
  movements_->closeForm();
  ListController::onStop();
}

void InventoryController::setSearchQuery(const QString& text) {
  if (text == searchQuery_) return;
  searchQuery_ = text;
  emit searchQueryChanged();
  search_->changed(text);
}

QCoro::Task<void> InventoryController::load() {
  // A search made while this read runs starts a read of its own; only the
  // read started last sets the list, whichever ends first.
  QPointer<InventoryController> self(this);
  const quint64 serial = ++loads_;
  const QString query = searchQuery_;
  QCoro::Task<std::vector<Item>> fetch = query.isEmpty()
                                             ? records_.latestItems(kNewestShown)
                                             : records_.searchItems(query.toStdString());
  std::optional<std::vector<Item>> found = co_await read("load", std::move(fetch));
  if (!found || !self || serial != loads_) co_return;
  std::erase_if(*found, [](const Item& item) { return !item.trackStock; });
  items_ = std::move(*found);
  counts_ = stockCounts(items_);
  rows_->setItems(items_);
  emit itemsChanged();
}

QCoro::Task<bool> InventoryController::adjustStock(Item product, std::optional<QString> notes,
                                                   int64_t quantity, InventoryReason reason,
                                                   InventoryType type) {
  const std::optional<User> user = session_ ? session_->currentUser() : std::nullopt;
  const std::optional<Store> store = session_ ? session_->currentStore() : std::nullopt;
  if (!user || !store) {
    co_return co_await change("adjustStock", refused("no signed-in user or no store"));
  }
  Adjustment adjustment{.type = type,
                        .reason = reason,
                        .quantity = std::max<int64_t>(quantity, 0),
                        .unit = quantityUnit(product)};
  if (notes && !notes->trimmed().isEmpty()) adjustment.notes = notes->trimmed().toStdString();
  const Adjuster by{.storeId = store->id, .userId = user->id, .userName = user->name};
  QPointer<InventoryController> self(this);
  bool unitChanged = false;
  const bool stored =
      co_await change("adjustStock", adjusted(records_, product.id, adjustment, by, &unitChanged),
                      "inventory.adjusted.success", /*silentFailure=*/true);
  if (!stored && self && !stopped()) {
    notify(SnackType::error, unitChanged ? "inventory.unit_changed" : "common.error_occurred");
  }
  co_return stored;
}

bool InventoryController::allowed(const QString& key) const {
  if (!session_ || !session_->currentUser()) return false;
  return session_->currentUser()->hasPermission(key.toStdString());
}

QString InventoryController::typeLabel(int type) {
  if (type < 0 || type > static_cast<int>(InventoryType::adjustment)) return QString();
  return uiText(inventoryTypeLabelKey(static_cast<InventoryType>(type)));
}

QString InventoryController::reasonLabel(int reason) {
  if (reason < 0 || reason > static_cast<int>(InventoryReason::other)) return QString();
  return uiText(inventoryReasonLabelKey(static_cast<InventoryReason>(reason)));
}

std::optional<Item> InventoryController::itemAt(int row) const {
  if (row < 0 || row >= count()) return std::nullopt;
  return items_[static_cast<size_t>(row)];
}

void InventoryController::openAdjust(int row) {
  std::optional<Item> item = itemAt(row);
  if (!item || !allowed(QStringLiteral("inventory.adjust"))) return;
  adjustForm_->openFor(std::move(*item));
  emit adjustRequested();
}

void InventoryController::openMovements(int row) {
  std::optional<Item> item = itemAt(row);
  if (!item) return;
  movements_->openFor(std::move(*item));
  emit movementsRequested();
}

}  // namespace sorvanta
