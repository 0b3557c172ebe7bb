// PaymentMethodForm: the state of the payment method dialog, for a new
// method or the method being edited: the name field, the type chip (other
// or card; cash is never offered), the active switch and the saving flag.
// The name's message appears once a submit has validated it.
#ifndef SORVANTA_SETTINGS_PAYMENT_METHODS_FORM_H_
#define SORVANTA_SETTINGS_PAYMENT_METHODS_FORM_H_

#include <QString>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <optional>

#include "app/core/form_field.h"
#include "app/core/form_state.h"
#include "data/store_records.h"

namespace sorvanta {

class PaymentMethodsController;

class PaymentMethodForm : public sorvanta::FormState {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by the payment methods controller")
  Q_PROPERTY(bool editing READ editing NOTIFY changed)
  Q_PROPERTY(sorvanta::FormField* name READ name CONSTANT)
  Q_PROPERTY(int type READ typeValue WRITE setType NOTIFY changed)
  Q_PROPERTY(bool isActive READ isActive WRITE setActive NOTIFY changed)
  Q_PROPERTY(bool saving READ saving NOTIFY changed)
  // The type chips in order: other, card (PaymentType as int).
  Q_PROPERTY(QVariantList typeChoices READ typeChoices CONSTANT)

 public:
  explicit PaymentMethodForm(PaymentMethodsController* controller, QObject* parent = nullptr);

  // Opens the form on `method`, or empty for a new one (type other, active).
  void openFor(std::optional<PaymentMethod> method);

  // The name's message key: "payment_method.validation.name_required" for
  // an empty or all-blank name, else "".
  static QString validateName(const QString& name);

  bool editing() const { return method_.has_value(); }
  FormField* name() const { return name_; }
  PaymentType type() const { return type_; }
  int typeValue() const { return static_cast<int>(type_); }
  bool isActive() const { return isActive_; }
  bool saving() const { return saving_; }
  QVariantList typeChoices() const;

  // Other or card; any other value is ignored.
  void setType(int type);
  void setActive(bool active);

  // Sets the name's message; true when the name passes. From then on every
  // change of the name validates it again.
  bool validate() { return name_->validate(); }

  // Validates (nothing else happens when that fails), saves through the
  // controller with the trimmed name, then closes whatever the outcome (the
  // controller reported it). Returns whether the method was stored.
  QCoro::Task<bool> submit();
  Q_INVOKABLE void requestSubmit();

 signals:
  void changed();

 protected:
  void prepare() override;
  void release() override;

 private:
  PaymentMethodsController* controller_;
  FormField* name_;
  std::optional<PaymentMethod> method_;
  std::optional<PaymentMethod> pending_;  // given to openFor()
  PaymentType type_ = PaymentType::other;
  bool isActive_ = true;
  bool saving_ = false;
};

}  // namespace sorvanta

#endif  // SORVANTA_SETTINGS_PAYMENT_METHODS_FORM_H_
