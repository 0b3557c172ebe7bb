// QuantityForm: the state of the dialog that asks for the measured amount
// of a product sold by fraction. The amount is keyed on the keypad only
// (at most 3 decimals, 10 characters) and starts empty at every opening.
// While it reads as a number above 0 the dialog shows the preview
// "1.5 kg × 4.00/kg = 6.00" (money in the store's format) and can confirm.
#ifndef SORVANTA_POS_QUANTITY_FORM_H_
#define SORVANTA_POS_QUANTITY_FORM_H_

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

#include "app/core/form_state.h"
#include "pos/keypad_field.h"
#include "ui/amount_text.h"

namespace sorvanta {

class QuantityForm : public sorvanta::FormState {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("opened by the point of sale")
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString productName READ productName NOTIFY changed)
  Q_PROPERTY(QString unitSuffix READ unitSuffix NOTIFY changed)
  Q_PROPERTY(QString amountText READ amountText NOTIFY changed)
  // The amount as the display box shows it: "0" while nothing is keyed.
  Q_PROPERTY(QString amountDisplay READ amountDisplay NOTIFY changed)
  // "" while the amount is not above 0.
  Q_PROPERTY(QString previewText READ previewText NOTIFY changed)
  Q_PROPERTY(bool canConfirm READ canConfirm NOTIFY changed)
  Q_PROPERTY(int amountDecimals READ amountDecimals CONSTANT)

 public:
  static constexpr int kAmountDecimals = 3;

  explicit QuantityForm(QObject* parent = nullptr);

  // Opens the dialog for one product: the page passes "pos.enter_quantity"
  // in the interface language, the product's name, its unit suffix ("kg"
  // when it has no unit), its price per whole unit and the store currency.
  void openFor(QString title, QString productName, QString unitSuffix, double unitPrice,
               CurrencyFormat currency);

  const QString& title() const { return title_; }
  const QString& productName() const { return productName_; }
  const QString& unitSuffix() const { return unitSuffix_; }
  double unitPrice() const { return unitPrice_; }
  const QString& amountText() const { return amount_.text(); }
  QString amountDisplay() const;
  QString previewText() const;
  // The amount read from the text, 0 when it reads as no number.
  double amount() const;
  bool canConfirm() const { return amount() > 0; }
  int amountDecimals() const { return kAmountDecimals; }

  Q_INVOKABLE void pressKey(const QString& key);
  Q_INVOKABLE void backspace();
  Q_INVOKABLE void clearAmount();

  // An amount above 0 closes the dialog, emits confirmed() and is given;
  // otherwise nothing happens.
  std::optional<double> confirm();
  Q_INVOKABLE void requestConfirm() { confirm(); }

 signals:
  void changed();
  void confirmed(double amount);

 protected:
  void prepare() override;
  void release() override;

 private:
  QString title_;
  QString productName_;
  QString unitSuffix_;
  double unitPrice_ = 0;
  CurrencyFormat currency_;
  KeypadField amount_{kAmountDecimals};
};

}  // namespace sorvanta

#endif  // SORVANTA_POS_QUANTITY_FORM_H_
