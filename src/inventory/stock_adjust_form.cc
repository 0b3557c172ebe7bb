#include "inventory/stock_adjust_form.h"

#include "app/core/ui_text.h"
#include "inventory/inventory_controller.h"
#include "inventory/stock_adjustment.h"
#include "ui/amount_text.h"
#include "ui/units.h"

namespace sorvanta {
StockAdjustForm::StockAdjustForm(InventoryController* controller, QObject* parent)
    : FormState(parent),
      controller_(controller),
      quantity_(new FormField(FormField::Recheck::kOnSubmit, this)),
      notes_(new FormField(FormField::Recheck::kOnSubmit, this)) {
  quantity_->setValidator(validateQuantity);
  quantity_->setFilter([this](const QString& text) {
    return QString::fromStdString(keepQuantityText(text.toStdString(), fractional()));
  });
  connect(quantity_, &FormField::textChanged, this, &StockAdjustForm::changed);
}

void StockAdjustForm::openFor(Item product) {
  pending_ = std::move(product);
  openForm();
}

QString StockAdjustForm::validateQuantity(const QString& text) {
  if (text.isEmpty()) return QStringLiteral("Required");
  const std::optional<double> value = readAmountText(text.toStdString());
  if (!value || *value <= 0) return QStringLiteral("Must be > 0");
  return QString();
}

QString StockAdjustForm::currentStockText() const {
  return QString::fromStdString(stockText(product_));
}

bool StockAdjustForm::fractional() const { return isFractional(product_); }

QString StockAdjustForm::unitSuffix() const {
  return fractional() ? QString::fromUtf8(sorvanta::unitSuffix(product_.unitDisplay)) : QString();
}

QStringList StockAdjustForm::typeLabels() const {
  QStringList labels;
  for (int t = 0; t <= static_cast<int>(InventoryType::adjustment); ++t) {
    labels.append(InventoryController::typeLabel(t));
  }
  return labels;
}

QStringList StockAdjustForm::reasonLabels() const {
  QStringList labels;
  for (int r = 0; r <= static_cast<int>(InventoryReason::other); ++r) {
    labels.append(InventoryController::reasonLabel(r));
  }
  return labels;
}

QString StockAdjustForm::newStockText() const {
  Item after = product_;
  after.stock = computeNewStock();
  return QString::fromStdString(stockText(after));
}

void StockAdjustForm::setType(int type) {
  if (type < 0 || type > static_cast<int>(InventoryType::adjustment) || type == typeValue()) return;
  type_ = static_cast<InventoryType>(type);
  emit changed();
}

void StockAdjustForm::setReason(int reason) {
  if (reason < 0 || reason > static_cast<int>(InventoryReason::other) || reason == reasonValue()) {
    return;
  }
  reason_ = static_cast<InventoryReason>(reason);
  emit changed();
}

int64_t StockAdjustForm::parseQuantity() const {
  const std::string text = quantity_->text().toStdString();
  return fractional() ? toBaseUnits(text, product_.unitDisplay) : parseWholeQuantity(text);
}

int64_t StockAdjustForm::computeNewStock() const {
  return adjustedStock(type_, product_.stock, parseQuantity());
}

void StockAdjustForm::prepare() {
  product_ = pending_ ? std::move(*pending_) : Item{};
  pending_.reset();
  type_ = InventoryType::stockIn;
  reason_ = InventoryReason::purchase;
  quantity_->reset();
  notes_->reset();
  saving_ = false;
  emit changed();
}

void StockAdjustForm::release() {
  quantity_->reset();
  notes_->reset();
  saving_ = false;
  emit changed();
}

QCoro::Task<bool> StockAdjustForm::submit() {
  if (!isOpen() || saving_ || !quantity_->validate()) co_return false;
  const Opening opening = this->opening();
  saving_ = true;
  emit changed();
  // Every argument made before the co_await: gcc 12 may destroy a
  // temporary of the awaited expression twice.
  std::optional<QString> notes;
  if (!notes_->trimmed().isEmpty()) notes = notes_->trimmed();
  Item product = product_;
  const int64_t quantity = parseQuantity();
  const bool saved =
      co_await controller_->adjustStock(std::move(product), std::move(notes), quantity, reason_, type_);
  if (!opening.stillOpen()) co_return saved;
  saving_ = false;
  emit changed();
  closeForm();
  co_return saved;
}

void StockAdjustForm::requestSubmit() { submit(); }

}  // namespace sorvanta
