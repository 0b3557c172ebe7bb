#include "pos/pos_dialogs.h"

#include <QPointer>

#include "app/core/ui_text.h"
#include "data/enums.h"
#include "pos/catalog_models.h"
#include "pos/pos_controller.h"

namespace sorvanta {

PosDialogs::PosDialogs(PosController& pos, PaymentMethodSource methods,
                       CartDiscountForm::PresetLoader presets, QObject* parent)
    : QObject(parent),
      pos_(pos),
      methods_(std::move(methods)),
      inlineItem_(new InlineItemForm(this)),
      quantity_(new QuantityForm(this)),
      payment_(new PaymentForm(this)),
      discount_(new CartDiscountForm(std::move(presets), this)),
      pick_(new ProductPickForm([this](const Item& item) { pos_.ringUp(item); }, this)) {
  connect(inlineItem_, &InlineItemForm::added, this,
          [this](const QString& name, double price) { pos_.addCustomItem(name, price); });
  connect(quantity_, &QuantityForm::confirmed, this, [this](double amount) {
    if (weighing_) pos_.addWeighedItem(*weighing_, amount);
  });
  for (FormState* form : std::initializer_list<FormState*>{inlineItem_, quantity_, payment_,
                                                           discount_, pick_}) {
    connect(form, &FormState::isOpenChanged, this, [this] {
      if (anyOpen() == anyOpen_) return;
      anyOpen_ = !anyOpen_;
      emit anyOpenChanged();
    });
  }
}

PosDialogs::~PosDialogs() = default;

bool PosDialogs::anyOpen() const {
  return inlineItem_->isOpen() || quantity_->isOpen() || payment_->isOpen() ||
         discount_->isOpen() || pick_->isOpen();
}

CurrencyFormat PosDialogs::currency() const { return pos_.currency(); }

void PosDialogs::openQuantity(const Item& item) {
  quantity_->openFor(uiText(QStringLiteral("pos.enter_quantity")),
                     QString::fromStdString(item.name), weighingSuffix(item), item.price,
                     currency());
  // confirm() closes the form before it reports the amount, so the product
  // is kept until the next opening replaces it.
  weighing_ = item;
}

void PosDialogs::openInlineItem() {
  if (pos_.acceptsCartChange()) inlineItem_->open();
}

void PosDialogs::openPayment() {
  if (pos_.cart().empty()) return;
  PaymentCart cart;
  cart.clearPayments = [this] { pos_.clearPayments(); };
  cart.checkout = [this](PaymentRequest request) { return checkout(std::move(request)); };
  payment_->openFor(pos_.total(), currency(),
                    methods_ ? methods_() : std::vector<PaymentMethod>{}, std::move(cart));
}

QCoro::Task<std::optional<double>> PosDialogs::checkout(PaymentRequest request) {
  // Only this attempt's payment goes with the sale: an earlier press that
  // stored nothing (no open shift, say) left its payment behind. A stored
  // sale keeps its own (the controller refuses the change).
  pos_.clearPayments();
  pos_.addPayment(QString::fromStdString(request.payment.type),
                  QString::fromStdString(request.payment.name), request.payment.amount);
  // completeSale keeps its controller's lifetime in check; nothing of this
  // object is used after the wait.
  const std::optional<Sale> sale = co_await pos_.completeSale(request.amountReceived,
                                                              request.change);
  if (!sale) co_return std::nullopt;
  co_return sale->change;
}

void PosDialogs::openDiscount() {
  if (!pos_.acceptsCartChange()) return;
  CartDiscountActions actions;
  actions.setDiscountPreset = [this](Discount preset) { pos_.setDiscountPreset(std::move(preset)); };
  actions.setManualDiscount = [this](double amount) { pos_.setManualDiscount(amount); };
  actions.clearDiscount = [this] { pos_.clearDiscount(); };
  discount_->openFor(CartDiscount{.preset = pos_.discountPreset(),
                                  .manualDiscount = pos_.manualDiscount()},
                     currency(), std::move(actions));
}

void PosDialogs::openPick(QString code, std::unique_ptr<ProductSource> matches) {
  pick_->openFor(std::move(code), std::move(matches));
}

void PosDialogs::newSale() {
  pos_.clearCart();
  pos_.loadProducts();
  payment_->closeForm();
}

}  // namespace sorvanta
