// PaymentMethodForm: the state of the payment method dialog, for a new
// method or the method being edited: the name, the type chip (other or
// card; cash is never offered), the active switch and the saving flag. The
// name's message appears once a submit has validated it.
#ifndef SORVANTA_SETTINGS_PAYMENT_METHODS_FORM_H_
#define SORVANTA_SETTINGS_PAYMENT_METHODS_FORM_H_

#include <QString>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <optional>

#include "app/core/form_state.h"
#include "data/store_records.h"

namespace sorvanta {

class PaymentMethodsController;

class PaymentMethodForm : public sorvanta::FormState {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by the payment methods controller")
  Q_PROPERTY(bool editing READ editing NOTIFY changed)
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
  Q_PROPERTY(QString nameError READ nameError NOTIFY changed)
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
  const QString& name() const { return name_; }
  const QString& nameError() const { return nameError_; }
  PaymentType type() const { return type_; }
  int typeValue() const { return static_cast<int>(type_); }
  bool isActive() const { return isActive_; }
  bool saving() const { return saving_; }
  QVariantList typeChoices() const;

  void setName(const QString& name);
  // Other or card; any other value is ignored.
  void setType(int type);
  void setActive(bool active);

  // Sets the name's message; true when the name passes.
  bool validate();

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
  std::optional<PaymentMethod> method_;
  std::optional<PaymentMethod> pending_;  // given to openFor()
  QString name_;
  QString nameError_;
  PaymentType type_ = PaymentType::other;
  bool isActive_ = true;
  bool saving_ = false;
  bool validated_ = false;
};

}  // namespace sorvanta

#endif  // SORVANTA_SETTINGS_PAYMENT_METHODS_FORM_H_
