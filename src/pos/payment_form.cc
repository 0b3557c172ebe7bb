#include "pos/payment_form.h"


#include <algorithm>
#include <exception>

#include "app/core/log_name.h"
#include "pos/pos_log.h"
#include "ui/money.h"

namespace sorvanta {

PaymentForm::PaymentForm(QObject* parent)
    : FormState(parent), methods_(new PaymentMethodListModel(this)) {}

PaymentForm::~PaymentForm() = default;

void PaymentForm::openFor(double total, CurrencyFormat currency,
                          std::vector<PaymentMethod> activeMethods, PaymentCart cart) {
  closeForm();  // an open dialog's release must not clear the new values
  total_ = total;
  currency_ = std::move(currency);
  pendingMethods_ = std::move(activeMethods);
  cart_ = std::move(cart);
  openForm();
}

void PaymentForm::prepare() {
  if (cart_.clearPayments) cart_.clearPayments();
  methods_->setMethods(std::move(pendingMethods_));
  pendingMethods_.clear();
  selectedRow_ = hasMethods() ? 0 : -1;
  tendered_.set(QString::fromStdString(fixedDecimalsText(total_, kAmountDecimals)));
  tendered_.state.replaceOnNextKey = true;
  change_ = 0;
  completing_ = false;
  completed_ = false;
  emit changed();
}

void PaymentForm::release() {
  cart_ = {};
  methods_->setMethods({});
  selectedRow_ = -1;
  tendered_.clear();
  tendered_.state.replaceOnNextKey = false;
  completing_ = false;
  emit changed();
}

QString PaymentForm::totalText() const {
  return QString::fromStdString(formatMoneyText(total_, currency_));
}

double PaymentForm::amountReceived() const {
  return amountOrZero(tendered_.text().toStdString());
}

QString PaymentForm::amountReceivedText() const {
  return QString::fromStdString(formatMoneyText(amountReceived(), currency_));
}

QString PaymentForm::changeText() const {
  return QString::fromStdString(formatMoneyText(amountReceived() - total_, currency_));
}

QString PaymentForm::completedChangeText() const {
  return QString::fromStdString(formatMoneyText(change_, currency_));
}

bool PaymentForm::canComplete() const {
  return isOpen() && !completed_ && !completing_ && selectedRow_ >= 0 &&
         amountReceived() >= total_;
}

void PaymentForm::selectMethod(int row) {
  if (row < 0 || row >= methods_->count() || row == selectedRow_) return;
  selectedRow_ = row;
  emit changed();
}

void PaymentForm::pressKey(const QString& key) {
  if (tendered_.press(key)) emit changed();
}

void PaymentForm::backspace() {
  if (tendered_.backspace()) emit changed();
}

void PaymentForm::clearAmount() {
  if (tendered_.clear()) emit changed();
}

std::optional<PaymentRequest> PaymentForm::pendingRequest() const {
  if (!canComplete()) return std::nullopt;
  const PaymentMethod method = *selectedMethod();
  const double received = amountReceived();
  // Both amounts carry at most max(2, currency decimals) decimals, so the
  // difference rounded there is exact: 100 - 87.3 gives 12.7, not the
  // binary 12.700000000000003.
  const int decimals = std::max(kAmountDecimals, currencyDecimalsFor(currency_.code));
  PaymentRequest request;
  request.payment = PaymentSummary{.type = std::string(enumName(method.type)),
                                   .name = method.name,
                                   .amount = total_};
  request.amountReceived = received;
  request.change = roundToDecimals(received - total_, decimals);
  return request;
}

QCoro::Task<bool> PaymentForm::complete() {
  std::optional<PaymentRequest> request = pendingRequest();
  if (!request || !cart_.checkout) co_return false;
  const Opening opening = this->opening();
  // A copy that lives in this frame: closing the dialog while checkout runs
  // drops cart_, and the running call may still use its function object.
  const auto checkout = cart_.checkout;
  change_ = request->change;
  completing_ = true;
  emit changed();
  std::optional<double> storedChange;
  try {
    storedChange = co_await checkout(std::move(*request));
  } catch (const std::exception& e) {
    qCDebug(lcPos).noquote() << operationName(PaymentForm::staticMetaObject, "complete") << "-> error:"
                             << e.what();
  }
  const bool sold = storedChange.has_value();
  if (!opening.stillOpen()) co_return sold;
  completing_ = false;
  completed_ = sold;
  if (sold) change_ = *storedChange;
  emit changed();
  co_return sold;
}

}  // namespace sorvanta
