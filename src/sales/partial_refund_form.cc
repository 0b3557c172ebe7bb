#include "sales/partial_refund_form.h"

#include <QPointer>

#include <algorithm>

#include "app/core/ui_text.h"
#include "sales/refund_lines.h"
#include "sales/sale_texts.h"

namespace sorvanta {

PartialRefundForm::PartialRefundForm(Sale sale, std::optional<Store> store, RefundLookup lookup,
                                     RefundRunner run, PageFeedback feedback, QObject* parent)
    : QObject(parent),
      sale_(std::move(sale)),
      store_(std::move(store)),
      lookup_(std::move(lookup)),
      run_(std::move(run)),
      feedback_(std::move(feedback)),
      lines_(new RowListModel({"key", "itemName", "refundable", "selectable", "selected",
                               "quantity", "detailText", "canDecrease", "canIncrease"},
                              this)) {}

QCoro::Task<void> PartialRefundForm::load() {
  QPointer<PartialRefundForm> self(this);
  const std::string number = sale_.saleNumber;
  std::vector<Sale> earlier;
  try {
    earlier = co_await lookup_(number);
  } catch (const std::exception&) {
    co_return;  // the spinner stays; closing still works
  }
  if (!self) co_return;
  earlier_ = std::move(earlier);
  refundable_ = refundableQuantities(sale_, refundedQuantities(earlier_));
  selected_.assign(sale_.items.size(), false);
  quantity_.clear();
  for (int64_t left : refundable_) quantity_.push_back(left > 0 ? 1 : 0);
  loading_ = false;
  rebuild();
}

bool PartialRefundForm::fullyRefunded() const {
  if (loading_) return false;
  for (int64_t left : refundable_) {
    if (left > 0) return false;
  }
  return true;
}

std::vector<SaleItem> PartialRefundForm::pickedLines() const {
  std::vector<SaleItem> out;
  for (size_t i = 0; i < selected_.size(); ++i) {
    if (!selected_[i]) continue;
    SaleItem line = sale_.items[i];
    line.quantity = quantity_[i];
    out.push_back(std::move(line));
  }
  return out;
}

double PartialRefundForm::refundTotal() const {
  double total = 0;
  for (const SaleItem& line : pickedLines()) total += line.price * static_cast<double>(line.quantity);
  return total;
}

bool PartialRefundForm::hasSelection() const {
  return std::find(selected_.begin(), selected_.end(), true) != selected_.end();
}

double PartialRefundForm::refundAmount() const {
  const std::vector<SaleItem> picked = pickedLines();
  if (picked.empty()) return 0.0;
  bool last = true;
  for (size_t i = 0; i < refundable_.size(); ++i) {
    const int64_t taken = selected_[i] ? quantity_[i] : 0;
    last = last && refundable_[i] - taken <= 0;
  }
  const std::string currency = store_ ? store_->currencyCode : std::string();
  return refundAmounts(sale_, picked, earlier_, last, currency).total;
}

QString PartialRefundForm::refundTotalText() const { return saleMoneyText(store_, refundAmount()); }

QString PartialRefundForm::shareText() const {
  if (!hasSelection()) return QString();
  const double items = refundTotal();
  const double amount = refundAmount();
  const QString itemsText = saleMoneyText(store_, items);
  const QString amountText = saleMoneyText(store_, amount);
  if (itemsText == amountText) return QString();
  const bool discount = sale_.discountTotal > 0;
  const bool tax = sale_.taxTotal > 0 && taxAddedToTotal(sale_);
  const char* key = discount && tax ? "sale.refund_share_discount_tax"
                    : tax           ? "sale.refund_share_tax"
                                    : "sale.refund_share_discount";
  return uiTextWith(QString::fromLatin1(key),
                    {{QStringLiteral("items"), itemsText}, {QStringLiteral("amount"), amountText}});
}

void PartialRefundForm::rebuild() {
  QList<RowListModel::Row> rows;
  for (size_t i = 0; i < refundable_.size(); ++i) {
    const SaleItem& line = sale_.items[i];
    const int64_t q = quantity_[i];
    const QString detail = lineQuantityText(store_, q, line.price) + QStringLiteral(" = ") +
                           saleMoneyText(store_, line.price * static_cast<double>(q));
    rows.push_back({static_cast<int>(i), QString::fromStdString(line.itemName),
                    static_cast<qint64>(refundable_[i]), refundable_[i] >= 1, bool(selected_[i]),
                    static_cast<qint64>(q), detail, q >= 2, q < refundable_[i]});
  }
  lines_->replaceRows(std::move(rows));
  emit changed();
}

void PartialRefundForm::setSelected(int row, bool selected) {
  if (row < 0 || static_cast<size_t>(row) >= refundable_.size()) return;
  if (refundable_[static_cast<size_t>(row)] < 1) return;
  selected_[static_cast<size_t>(row)] = selected;
  rebuild();
}

void PartialRefundForm::increase(int row) {
  if (row < 0 || static_cast<size_t>(row) >= refundable_.size()) return;
  const size_t i = static_cast<size_t>(row);
  if (quantity_[i] >= refundable_[i]) return;
  ++quantity_[i];
  rebuild();
}

void PartialRefundForm::decrease(int row) {
  if (row < 0 || static_cast<size_t>(row) >= refundable_.size()) return;
  const size_t i = static_cast<size_t>(row);
  if (quantity_[i] < 2) return;
  --quantity_[i];
  rebuild();
}

void PartialRefundForm::confirm() {
  [](QPointer<PartialRefundForm> self) -> QCoro::Task<void> {
    co_await self->runConfirm();
  }(QPointer<PartialRefundForm>(this));
}

QCoro::Task<void> PartialRefundForm::runConfirm() {
  if (processing_ || loading_) co_return;
  std::vector<RefundPick> picks;
  for (size_t i = 0; i < selected_.size(); ++i) {
    if (selected_[i]) picks.push_back(RefundPick{.line = i, .quantity = quantity_[i]});
  }
  if (picks.empty()) {
    feedback_.notify(SnackType::error, uiText(QStringLiteral("sale.no_items_selected")));
    co_return;
  }
  processing_ = true;
  emit changed();
  QPointer<PartialRefundForm> self(this);
  const RefundRunner run = run_;
  co_await run(std::move(picks));
  if (!self) co_return;
  processing_ = false;
  emit changed();
  emit closeRequested();
}

}  // namespace sorvanta
