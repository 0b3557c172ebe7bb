// CustomerForm: the state of the customer editor, for a new customer or the
// one being edited: one field per editable text (name, phone, e-mail,
// address, city, notes) and the saving flag. Name and phone are required;
// their messages show after a save was refused and follow every edit from
// then on. A phone another customer holds keeps the form open, with
// everything typed, and "customer.validation.phone_duplicate" under the
// phone until it is edited; any other outcome closes the form (the
// controller has told the user).
#ifndef SORVANTA_CUSTOMERS_CUSTOMER_FORM_H_
#define SORVANTA_CUSTOMERS_CUSTOMER_FORM_H_

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <optional>

#include "app/core/form_field.h"
#include "app/core/form_state.h"
#include "customers/customer_values.h"
#include "data/catalog_records.h"

namespace sorvanta {

class CustomersController;

class CustomerForm : public sorvanta::FormState {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by the customers controller")
  Q_PROPERTY(bool editing READ editing NOTIFY changed)
  Q_PROPERTY(bool saving READ saving NOTIFY changed)
  Q_PROPERTY(sorvanta::FormField* name READ name CONSTANT)
  Q_PROPERTY(sorvanta::FormField* phone READ phone CONSTANT)
  Q_PROPERTY(sorvanta::FormField* email READ email CONSTANT)
  Q_PROPERTY(sorvanta::FormField* address READ address CONSTANT)
  Q_PROPERTY(sorvanta::FormField* city READ city CONSTANT)
  Q_PROPERTY(sorvanta::FormField* notes READ notes CONSTANT)

 public:
  explicit CustomerForm(CustomersController* controller, QObject* parent = nullptr);

  // Opens for `customer` (none: a new one); each field starts with the
  // customer's value or empty.
  void openFor(std::optional<Customer> customer);

  // "customer.validation.name_required" / "customer.validation.phone_required"
  // for an empty or all-blank text.
  static QString validateName(const QString& name);
  static QString validatePhone(const QString& phone);

  bool editing() const { return customer_.has_value(); }
  bool saving() const { return saving_; }
  FormField* name() const { return name_; }
  FormField* phone() const { return phone_; }
  FormField* email() const { return email_; }
  FormField* address() const { return address_; }
  FormField* city() const { return city_; }
  FormField* notes() const { return notes_; }

  // The trimmed values of the fields.
  CustomerValues values() const;

  // Validates (nothing else happens when that fails), saves through the
  // controller, then closes unless the phone was taken. Returns whether the
  // customer was stored.
  QCoro::Task<bool> submit();
  Q_INVOKABLE void requestSubmit();

 signals:
  void changed();

 protected:
  void prepare() override;
  void release() override;

 private:
  void resetFields();

  CustomersController* controller_;
  FormField* name_;
  FormField* phone_;
  FormField* email_;
  FormField* address_;
  FormField* city_;
  FormField* notes_;
  std::optional<Customer> customer_;
  std::optional<Customer> pending_;
  bool saving_ = false;
};

}  // namespace sorvanta

#endif  // SORVANTA_CUSTOMERS_CUSTOMER_FORM_H_
