// PaymentForm: the payment dialog and the sale-complete view that replaces
// it. A sale is paid by one method, and the stored payment is always the
// sale's total; the amount received only decides the change.
//
// On open, earlier payments are dropped, the received amount starts as the
// total at two decimals ("25.00"; 1.234 shows "1.23") and the first active
// method is chosen. The first key replaces that prefill, so typing "50"
// gives 50, not 25.0050; backspace edits it instead and keeps the next key
// replacing. Unreadable text counts as 0. Complete is possible only with a
// method chosen, enough received and no checkout already running.
#ifndef SORVANTA_POS_PAYMENT_FORM_H_
#define SORVANTA_POS_PAYMENT_FORM_H_

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <functional>
#include <optional>
#include <vector>

#include "app/core/form_state.h"
#include "data/sales_records.h"
#include "data/store_records.h"
#include "pos/keypad_field.h"
#include "ui/amount_text.h"
#include "ui/payment_methods_model.h"

namespace sorvanta {

// What one press of the complete button asks of checkout.
struct PaymentRequest {
  PaymentSummary payment;  // the method's type name and name, and the total
  double amountReceived = 0;
  double change = 0;       // amountReceived - total

  friend bool operator==(const PaymentRequest&, const PaymentRequest&) = default;
};

// The cart operations the dialog runs, as the point of sale provides them.
struct PaymentCart {
  // Forgets the payments of an earlier attempt.
  std::function<void()> clearPayments;
  // Records request.payment, then runs checkout with the amount received
  // and the change; gives the change stored with the sale checkout gave
  // (an earlier attempt's, when that one stored the sale), or none.
  // Checkout reports its own failures.
  std::function<QCoro::Task<std::optional<double>>(PaymentRequest request)> checkout;
};

class PaymentForm : public sorvanta::FormState {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("opened by the point of sale")
  Q_PROPERTY(QString totalText READ totalText NOTIFY changed)
  Q_PROPERTY(sorvanta::PaymentMethodListModel* methods READ methods CONSTANT)
  Q_PROPERTY(bool hasMethods READ hasMethods NOTIFY changed)
  Q_PROPERTY(int selectedRow READ selectedRow WRITE selectMethod NOTIFY changed)
  Q_PROPERTY(QString tenderedText READ tenderedText NOTIFY changed)
  Q_PROPERTY(bool replaceOnNextKey READ replaceOnNextKey NOTIFY changed)
  Q_PROPERTY(QString amountReceivedText READ amountReceivedText NOTIFY changed)
  Q_PROPERTY(bool showChange READ showChange NOTIFY changed)
  Q_PROPERTY(QString changeText READ changeText NOTIFY changed)
  Q_PROPERTY(bool canComplete READ canComplete NOTIFY changed)
  Q_PROPERTY(bool completing READ completing NOTIFY changed)
  // The sale-complete view.
  Q_PROPERTY(bool isCompleted READ isCompleted NOTIFY changed)
  Q_PROPERTY(bool showCompletedChange READ showCompletedChange NOTIFY changed)
  Q_PROPERTY(QString completedChangeText READ completedChangeText NOTIFY changed)

 public:
  static constexpr int kAmountDecimals = 2;

  explicit PaymentForm(QObject* parent = nullptr);
  ~PaymentForm() override;

  // Opens the dialog on the sale's total in the store's currency, offering
  // `activeMethods` in their order (the built-in cash method first).
  void openFor(double total, CurrencyFormat currency, std::vector<PaymentMethod> activeMethods,
               PaymentCart cart);

  double total() const { return total_; }
  QString totalText() const;
  PaymentMethodListModel* methods() const { return methods_; }
  bool hasMethods() const { return methods_->count() > 0; }
  int selectedRow() const { return selectedRow_; }
  std::optional<PaymentMethod> selectedMethod() const { return methods_->at(selectedRow_); }
  const QString& tenderedText() const { return tendered_.text(); }
  bool replaceOnNextKey() const { return tendered_.replaceOnNextKey(); }
  double amountReceived() const;
  QString amountReceivedText() const;
  bool showChange() const { return amountReceived() - total_ > 0; }
  QString changeText() const;
  bool canComplete() const;
  bool completing() const { return completing_; }
  bool isCompleted() const { return completed_; }
  // The change computed at the last press of complete; once completed, the
  // change stored with the sale.
  double change() const { return change_; }
  bool showCompletedChange() const { return change_ > 0; }
  QString completedChangeText() const;

  // A tile: selects the method at `row` (in range).
  void selectMethod(int row);
  Q_INVOKABLE void pressKey(const QString& key);
  Q_INVOKABLE void backspace();
  Q_INVOKABLE void clearAmount();

  // The complete button. When enabled: computes the change, records one
  // payment of the total with the selected method and runs checkout; a
  // sale turns the dialog into the sale-complete view, none leaves the
  // form open. A press while a completion runs does nothing. Returns
  // whether the sale was completed by this press.
  QCoro::Task<bool> complete();
  Q_INVOKABLE void requestComplete() { complete(); }

  // The request complete() would send now, or none while it is disabled.
  std::optional<PaymentRequest> pendingRequest() const;

 signals:
  void changed();

 protected:
  void prepare() override;
  void release() override;

 private:
  double total_ = 0;
  CurrencyFormat currency_;
  PaymentCart cart_;
  std::vector<PaymentMethod> pendingMethods_;
  PaymentMethodListModel* methods_;
  int selectedRow_ = -1;
  KeypadField tendered_{kAmountDecimals};
  double change_ = 0;
  bool completing_ = false;
  bool completed_ = false;
};

}  // namespace sorvanta

#endif  // SORVANTA_POS_PAYMENT_FORM_H_
