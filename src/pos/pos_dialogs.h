// PosDialogs: the counter's dialogs and what their results do to the cart.
// PosController holds one; the page shows each dialog while its form is
// open (FormState::isOpen) and forwards input to the form.
//
//   - inlineItem (InlineItemForm): an item typed in by hand; "add" puts a
//     line of that name and price into the cart.
//   - quantity (QuantityForm): the measured amount of a product sold by
//     fraction, opened by a tap on its card; "confirm" weighs the product.
//   - payment (PaymentForm): the payment dialog and the sale-complete view.
//     Each press of complete clears the cart's payments, records one
//     payment of the total with the chosen method and runs checkout, so a
//     press after a failed attempt never carries two payments. Once a sale
//     is stored its payment stays as stored, and a press only finishes
//     that sale. newSale() starts the next sale and closes it.
//   - discount (CartDiscountForm): the cart discount, a preset or a typed
//     amount, written into the cart when applied.
//   - pick (ProductPickForm): the products that one scan matched; the one
//     picked is rung up as a single match is.
#ifndef SORVANTA_POS_POS_DIALOGS_H_
#define SORVANTA_POS_POS_DIALOGS_H_

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/catalog_records.h"
#include "data/store_records.h"
#include "pos/cart_discount_form.h"
#include "pos/inline_item_form.h"
#include "pos/payment_form.h"
#include "pos/product_pick_form.h"
#include "pos/quantity_form.h"

namespace sorvanta {

class PosController;

// The active payment methods in the order the payment dialog offers them
// (the built-in cash method first).
using PaymentMethodSource = std::function<std::vector<PaymentMethod>()>;

class PosDialogs : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by the point-of-sale controller")
  Q_PROPERTY(sorvanta::InlineItemForm* inlineItem READ inlineItem CONSTANT)
  Q_PROPERTY(sorvanta::QuantityForm* quantity READ quantity CONSTANT)
  Q_PROPERTY(sorvanta::PaymentForm* payment READ payment CONSTANT)
  Q_PROPERTY(sorvanta::CartDiscountForm* discount READ discount CONSTANT)
  Q_PROPERTY(sorvanta::ProductPickForm* pick READ pick CONSTANT)
  // Whether any of the dialogs is open (the page's scan field then waits).
  Q_PROPERTY(bool anyOpen READ anyOpen NOTIFY anyOpenChanged)

 public:
  // `pos` must outlive the dialogs (it is their parent). `methods` empty:
  // the payment dialog offers none. `presets`: the cart discount dialog's.
  PosDialogs(PosController& pos, PaymentMethodSource methods,
             CartDiscountForm::PresetLoader presets, QObject* parent = nullptr);
  ~PosDialogs() override;

  InlineItemForm* inlineItem() const { return inlineItem_; }
  QuantityForm* quantity() const { return quantity_; }
  PaymentForm* payment() const { return payment_; }
  CartDiscountForm* discount() const { return discount_; }
  ProductPickForm* pick() const { return pick_; }
  bool anyOpen() const;

  // The quantity dialog for `item` (sold by fraction): titled
  // "pos.enter_quantity", with its name, unit suffix and price.
  void openQuantity(const Item& item);
  Q_INVOKABLE void openInlineItem();
  // The payment dialog on the cart's total; nothing while the cart is
  // empty.
  Q_INVOKABLE void openPayment();
  Q_INVOKABLE void openDiscount();
  // The pick among the products that `code` matched (two or more).
  void openPick(QString code, std::unique_ptr<ProductSource> matches);
  // The sale-complete view's "new sale": the cart is cleared, the products
  // reload (their stock moved) and the payment dialog closes.
  Q_INVOKABLE void newSale();

 signals:
  void anyOpenChanged();

 private:
  CurrencyFormat currency() const;
  QCoro::Task<std::optional<double>> checkout(PaymentRequest request);

  PosController& pos_;
  PaymentMethodSource methods_;
  InlineItemForm* inlineItem_;
  QuantityForm* quantity_;
  PaymentForm* payment_;
  CartDiscountForm* discount_;
  ProductPickForm* pick_;
  std::optional<Item> weighing_;  // the product of the open quantity dialog
  bool anyOpen_ = false;
};

}  // namespace sorvanta

#endif  // SORVANTA_POS_POS_DIALOGS_H_
