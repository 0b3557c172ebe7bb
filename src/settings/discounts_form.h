// DiscountForm: the state of the discount preset dialog, for a new preset
// or the preset being edited: the name and value fields, the type chip and
// the saving flag. The field messages appear once a submit has validated
// them; from then on every change validates again, so the messages follow
// the chosen type.
//
// The value field takes only the digits and "." (a "," typed becomes "."),
// and its text is read with "." as the decimal point in every interface
// language.
#ifndef SORVANTA_SETTINGS_DISCOUNTS_FORM_H_
#define SORVANTA_SETTINGS_DISCOUNTS_FORM_H_

#include <QString>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <optional>

#include "app/core/form_field.h"
#include "app/core/form_state.h"
#include "data/store_records.h"

namespace sorvanta {

class DiscountsController;

class DiscountForm : public sorvanta::FormState {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by the discounts controller")
  Q_PROPERTY(bool editing READ editing NOTIFY changed)
  Q_PROPERTY(sorvanta::FormField* name READ name CONSTANT)
  Q_PROPERTY(int type READ typeValue WRITE setType NOTIFY changed)
  Q_PROPERTY(bool isPercentage READ isPercentage NOTIFY changed)
  // Only the digits and "." stay in its text.
  Q_PROPERTY(sorvanta::FormField* value READ value CONSTANT)
  // The value field's affixes: "%" after a percentage; for a fixed amount
  // the currency symbol and a blank, before the number or, for the
  // currencies whose symbol follows amounts, after it.
  Q_PROPERTY(QString valuePrefix READ valuePrefix NOTIFY changed)
  Q_PROPERTY(QString valueSuffix READ valueSuffix NOTIFY changed)
  Q_PROPERTY(bool saving READ saving NOTIFY changed)
  // The type chips in order: fixed, percentage (DiscountType as int).
  Q_PROPERTY(QVariantList typeChoices READ typeChoices CONSTANT)

 public:
  explicit DiscountForm(DiscountsController* controller, QObject* parent = nullptr);

  // Opens the form on `preset` (its name, its value as the number's
  // standard text, 10 as "10.0", its type), or empty on percentage.
  void openFor(std::optional<Discount> preset);

  // The message keys, "" when the text passes: an empty or all-blank name
  // gives "discount.validation.name_required"; an empty value, one that is
  // no number, or a number not above 0 gives
  // "discount.validation.value_required", and a percentage above 100
  // "discount.validation.percentage_max".
  static QString validateName(const QString& name);
  static QString validateValue(const QString& valueText, DiscountType type);

  bool editing() const { return preset_.has_value(); }
  FormField* name() const { return name_; }
  FormField* value() const { return value_; }
  DiscountType type() const { return type_; }
  int typeValue() const { return static_cast<int>(type_); }
  bool isPercentage() const { return type_ == DiscountType::percentage; }
  QString valuePrefix() const;
  QString valueSuffix() const;
  bool saving() const { return saving_; }
  QVariantList typeChoices() const;

  // Fixed or percentage; any other value is ignored. Once a submit has
  // validated the fields, the value's message follows the new type.
  void setType(int type);

  // Sets both messages; true when both fields pass. From then on every
  // change of a field validates it again.
  bool validate();

  // Validates (nothing else happens when that fails), saves through the
  // controller with the trimmed name and the value read as a number, then
  // closes whatever the outcome. Returns whether the preset was stored.
  QCoro::Task<bool> submit();
  Q_INVOKABLE void requestSubmit();

 signals:
  void changed();

 protected:
  void prepare() override;
  void release() override;

 private:
  QString currencyAffix() const;

  DiscountsController* controller_;
  FormField* name_;
  FormField* value_;
  std::optional<Discount> preset_;
  std::optional<Discount> pending_;  // given to openFor()
  DiscountType type_ = DiscountType::percentage;
  bool saving_ = false;
};

}  // namespace sorvanta

#endif  // SORVANTA_SETTINGS_DISCOUNTS_FORM_H_
