// Cart: the sale being rung up at the counter, with its lines, the discount
// on the whole cart, the payments recorded for it, the attached customer
// and its note, and the totals computed from them.
//
// Invariants: a product has at most one line (lines typed in by hand, whose
// productId is "", may have many); a line's quantity is at least 1; the
// cart discount is either a preset or a typed amount, never both.
//
// A line's tax is computed when the line is made and again when its
// quantity changes, with the tax settings passed to that call; a later
// change of the store's settings leaves it as it is. The cart discount is
// never spread over the lines, whose discountAmount stays 0.
//
// Plain C++ and synchronous; observers hear every change of the lines in
// the order a list model needs (about-to, then done).
#ifndef SORVANTA_POS_CART_H_
#define SORVANTA_POS_CART_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/catalog_records.h"
#include "data/enums.h"
#include "data/sales_records.h"
#include "data/store_records.h"

namespace sorvanta {

// The store's tax settings as a line's tax reads them.
struct TaxSettings {
  double rate = 0.0;  // a percentage: 16 means 16 %
  TaxType type = TaxType::exclusive;
};

// The tax of `quantity` units at `unitPrice`, unrounded: the part of the
// amount that is tax when prices include it (p*q*r/(r+100)), the tax added
// on top otherwise (p*q*r/100).
double lineTax(int64_t quantity, double unitPrice, const TaxSettings& tax);

// The sale's figures. Only `total` is rounded (to the currency's decimals,
// halves away from zero) and never below 0; the others keep full precision.
struct CartTotals {
  double subtotal = 0.0;           // sum of price * quantity
  double itemDiscountTotal = 0.0;  // sum of the lines' discountAmount
  double cartDiscount = 0.0;       // the preset's amount, or the typed one
  double taxTotal = 0.0;           // sum of the lines' taxAmount
  double total = 0.0;
  double paidAmount = 0.0;  // sum of the payments
  double balanceDue = 0.0;  // total - paidAmount

  friend bool operator==(const CartTotals&, const CartTotals&) = default;
};

// Told of every change of the cart's lines. Indexes are line positions.
class CartObserver {
 public:
  virtual ~CartObserver() = default;
  virtual void lineAboutToBeInserted(int /*index*/) {}
  virtual void lineInserted(int /*index*/) {}
  virtual void lineAboutToBeRemoved(int /*index*/) {}
  virtual void lineRemoved(int /*index*/) {}
  virtual void lineChanged(int /*index*/) {}
  virtual void linesAboutToBeReset() {}
  virtual void linesReset() {}
};

class Cart {
 public:
  // `newLineId` gives the id of each new line; empty: a new RecordId text.
  explicit Cart(std::function<std::string()> newLineId = {});

  Cart(const Cart&) = delete;
  Cart& operator=(const Cart&) = delete;

  // At most one observer; null removes it. It must outlive its use.
  void setObserver(CartObserver* observer) { observer_ = observer; }

  const std::vector<SaleItem>& lines() const { return lines_; }
  bool empty() const { return lines_.empty(); }

  // One more of a product: a new line of quantity 1 at the product's price,
  // or the product's line raised by 1 (that line keeps its own price, and
  // its tax follows its own amount). Also raises a weighed line.
  void addProduct(const Item& item, const TaxSettings& tax);

  // A weighed or measured amount (> 0) of a product sold by fraction: one
  // line named "Apples (1.5 kg)" priced item.price * amount, quantity 1,
  // fractionQty = amount. Weighing the product again replaces its line in
  // place (same id and discount), never adds to the amount.
  void addWeighedItem(const Item& item, double amount, const TaxSettings& tax);

  // A line typed in by hand (productId ""), always a new line.
  void addCustomItem(std::string name, double price, const TaxSettings& tax);

  // A quantity above 0 replaces the line's quantity and recomputes its tax
  // on the line's own price; 0 or less removes the line. An index outside
  // the lines does nothing.
  void setLineQuantity(int index, int64_t quantity, const TaxSettings& tax);
  void removeLine(int index);

  // Discount on the whole cart: a preset (the typed amount becomes 0), a
  // typed amount (the preset goes), or neither.
  void setDiscountPreset(Discount preset);
  void setManualDiscount(double amount);
  void clearDiscount();
  const std::optional<Discount>& discountPreset() const { return discountPreset_; }
  double manualDiscount() const { return manualDiscount_; }
  bool hasDiscount() const { return discountPreset_.has_value() || manualDiscount_ > 0; }

  // Payments: an amount of 0 or less (or NaN) records nothing.
  void addPayment(std::string type, std::string name, double amount);
  void clearPayments() { payments_.clear(); }
  const std::vector<PaymentSummary>& payments() const { return payments_; }

  void setCustomer(std::optional<Customer> customer) { customer_ = std::move(customer); }
  const std::optional<Customer>& customer() const { return customer_; }
  void setNotes(std::string notes) { notes_ = std::move(notes); }
  const std::string& notes() const { return notes_; }

  // Empties lines and payments, clears the note, customer and discount.
  void clear();

  // The figures now; `taxType` decides whether tax is added to the total,
  // `currencyCode` the decimals the total is rounded to.
  CartTotals totals(TaxType taxType, std::string_view currencyCode) const;

 private:
  int indexOfProduct(const std::string& productId) const;
  void append(SaleItem line);
  void replace(int index, SaleItem line);

  std::function<std::string()> newLineId_;
  CartObserver* observer_ = nullptr;
  std::vector<SaleItem> lines_;
  std::optional<Discount> discountPreset_;
  double manualDiscount_ = 0.0;
  std::vector<PaymentSummary> payments_;
  std::optional<Customer> customer_;
  std::string notes_;
};

}  // namespace sorvanta

#endif  // SORVANTA_POS_CART_H_
