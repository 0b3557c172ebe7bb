#include "pos/cart.h"

#include "data/record_id.h"
#include "ui/money.h"
#include "ui/units.h"

namespace sorvanta {

double lineTax(int64_t quantity, double unitPrice, const TaxSettings& tax) {
  const double amount = unitPrice * static_cast<double>(quantity);
  if (tax.type == TaxType::inclusive) return amount * tax.rate / (tax.rate + 100.0);
  return amount * tax.rate / 100.0;
}

Cart::Cart(std::function<std::string()> newLineId)
    : newLineId_(newLineId ? std::move(newLineId) : [] { return generateId(); }) {}

int Cart::indexOfProduct(const std::string& productId) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].productId == productId) return static_cast<int>(i);
  }
  return -1;
}

void Cart::append(SaleItem line) {
  const int index = static_cast<int>(lines_.size());
  if (observer_) observer_->lineAboutToBeInserted(index);
  lines_.push_back(std::move(line));
  if (observer_) observer_->lineInserted(index);
}

void Cart::replace(int index, SaleItem line) {
  lines_[static_cast<size_t>(index)] = std::move(line);
  if (observer_) observer_->lineChanged(index);
}

void Cart::addProduct(const Item& item, const TaxSettings& tax) {
  const int index = indexOfProduct(item.id);
  if (index < 0) {
    append(SaleItem{.id = newLineId_(),
                    .productId = item.id,
                    .itemName = item.name,
                    .price = item.price,
                    .quantity = 1,
                    .discountAmount = 0.0,
                    .taxAmount = lineTax(1, item.price, tax)});
    return;
  }
  SaleItem line = lines_[static_cast<size_t>(index)];
  line.quantity += 1;
  // The tax follows the line's own amount: its price may differ from the
  // product's current one (a price changed meanwhile, or a weighed line).
  line.taxAmount = lineTax(line.quantity, line.price, tax);
  replace(index, std::move(line));
}

void Cart::addWeighedItem(const Item& item, double amount, const TaxSettings& tax) {
  const std::string_view suffix = item.unitDisplay ? unitSuffix(item.unitDisplay) : "kg";
  std::string name = item.name;
  name += " (";
  name += trimDecimals3Text(amount);
  name += ' ';
  name += suffix;
  name += ')';
  const double price = item.price * amount;

  SaleItem line{.productId = item.id,
                .itemName = std::move(name),
                .price = price,
                .quantity = 1,
                .discountAmount = 0.0,
                .taxAmount = lineTax(1, price, tax),
                .fractionQty = amount};
  const int index = indexOfProduct(item.id);
  if (index < 0) {
    line.id = newLineId_();
    append(std::move(line));
    return;
  }
  const SaleItem& old = lines_[static_cast<size_t>(index)];
  line.id = old.id;
  line.discountAmount = old.discountAmount;
  replace(index, std::move(line));
}

void Cart::addCustomItem(std::string name, double price, const TaxSettings& tax) {
  append(SaleItem{.id = newLineId_(),
                  .productId = "",
                  .itemName = std::move(name),
                  .price = price,
                  .quantity = 1,
                  .discountAmount = 0.0,
                  .taxAmount = lineTax(1, price, tax)});
}

void Cart::setLineQuantity(int index, int64_t quantity, const TaxSettings& tax) {
  if (index < 0 || index >= static_cast<int>(lines_.size())) return;
  if (quantity <= 0) {
    removeLine(index);
    return;
  }
  SaleItem line = lines_[static_cast<size_t>(index)];
  line.quantity = quantity;
  line.taxAmount = lineTax(quantity, line.price, tax);
  replace(index, std::move(line));
}

void Cart::removeLine(int index) {
  if (index < 0 || index >= static_cast<int>(lines_.size())) return;
  if (observer_) observer_->lineAboutToBeRemoved(index);
  lines_.erase(lines_.begin() + index);
  if (observer_) observer_->lineRemoved(index);
}

void Cart::setDiscountPreset(Discount preset) {
  discountPreset_ = std::move(preset);
  manualDiscount_ = 0.0;
}

void Cart::setManualDiscount(double amount) {
  manualDiscount_ = amount;
  discountPreset_.reset();
}

void Cart::clearDiscount() {
  discountPreset_.reset();
  manualDiscount_ = 0.0;
}

void Cart::addPayment(std::string type, std::string name, double amount) {
  if (!(amount > 0)) return;
  payments_.push_back(
      PaymentSummary{.type = std::move(type), .name = std::move(name), .amount = amount});
}

void Cart::clear() {
  if (observer_) observer_->linesAboutToBeReset();
  lines_.clear();
  if (observer_) observer_->linesReset();
  payments_.clear();
  notes_.clear();
  customer_.reset();
  clearDiscount();
}

CartTotals Cart::totals(TaxType taxType, std::string_view currencyCode) const {
  CartTotals t;
  for (const SaleItem& line : lines_) {
    t.subtotal += line.price * static_cast<double>(line.quantity);
    t.itemDiscountTotal += line.discountAmount;
    t.taxTotal += line.taxAmount;
  }
  if (discountPreset_) {
    t.cartDiscount = discountPreset_->type == DiscountType::fixed
                         ? discountPreset_->value
                         : t.subtotal * (discountPreset_->value / 100.0);
  } else {
    t.cartDiscount = manualDiscount_;
  }
  double total = t.subtotal - (t.itemDiscountTotal + t.cartDiscount);
  if (taxType == TaxType::exclusive) total += t.taxTotal;
  t.total = total < 0 ? 0.0 : roundToCurrency(total, currencyCode);
  for (const PaymentSummary& p : payments_) t.paidAmount += p.amount;
  t.balanceDue = t.total - t.paidAmount;
  return t;
}

}  // namespace sorvanta
