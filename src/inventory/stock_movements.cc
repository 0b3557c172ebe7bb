#include "inventory/stock_movements.h"

#include "app/core/log_name.h"
#include "inventory/inventory_log.h"
#include "inventory/stock_adjustment.h"
#include "ui/units.h"

namespace sorvanta {

StockMovements::StockMovements(Fetch fetch, QObject* parent)
    : FormState(parent), fetch_(std::move(fetch)), rows_(new MovementListModel(this)) {}

void StockMovements::openFor(Item product) {
  pending_ = std::move(product);
  openForm();
  loadMovements();
}

void StockMovements::prepare() {
  product_ = pending_ ? std::move(*pending_) : Item{};
  pending_.reset();
  all_.clear();
  filter_ = -1;
  applyFilter();
  setLoading(true);
  emit productChanged();
  emit filterChanged();
}

void StockMovements::release() {
  all_.clear();
  applyFilter();
  setLoading(false);
}

QString StockMovements::stockText() const {
  return QString::fromStdString(sorvanta::stockText(product_));
}

void StockMovements::setLoading(bool loading) {
  if (loading == loading_) return;
  loading_ = loading;
  emit loadingChanged();
}

void StockMovements::setFilter(int filter) {
  if (filter < -1 || filter > static_cast<int>(InventoryType::adjustment)) return;
  if (filter != filter_) {
    filter_ = filter;
    emit filterChanged();
  }
  applyFilter();
}

void StockMovements::applyFilter() {
  shown_.clear();
  for (const Inventory& m : all_) {
    if (filter_ < 0 || static_cast<int>(m.type) == filter_) shown_.push_back(m);
  }
  rows_->setMovements(shown_, quantityUnit(product_));
}

QCoro::Task<void> StockMovements::loadMovements() {
  if (!isOpen()) co_return;
  const Opening opening = this->opening();
  const std::string itemId = product_.id;
  std::optional<std::vector<Inventory>> movements;
  try {
    movements = co_await fetch_(itemId);
  } catch (const std::exception& e) {
    qCWarning(lcInventory).noquote()
        << operationName(staticMetaObject, "loadMovements") + QStringLiteral(" -> error:")
        << QString::fromUtf8(e.what());
  }
  if (!opening.stillOpen()) co_return;
  if (movements) {
    all_ = std::move(*movements);
    applyFilter();
  }
  setLoading(false);
}

}  // namespace sorvanta
