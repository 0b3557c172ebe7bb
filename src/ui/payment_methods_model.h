// PaymentMethodListModel: payment methods as rows, for the settings tab's
// cards and the payment dialog's tiles, in the order given. The first role
// (methodId) is the row's key.
#ifndef SORVANTA_UI_PAYMENT_METHODS_MODEL_H_
#define SORVANTA_UI_PAYMENT_METHODS_MODEL_H_

#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>
#include <vector>

#include "app/core/row_list_model.h"
#include "data/store_records.h"

namespace sorvanta {

// The translation key of a payment type's label: "payment.cash",
// "payment.card", "payment.other".
QString paymentTypeLabelKey(PaymentType type);

class PaymentMethodListModel : public sorvanta::RowListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by its controller or form")

 public:
  // The roles, in table order.
  enum Role {
    IdRole = Qt::UserRole + 1,  // "methodId"
    NameRole,
    TypeRole,          // PaymentType as int
    TypeNameRole,      // "cash", "card", "other"
    TypeLabelKeyRole,  // paymentTypeLabelKey
    IsActiveRole,
    // A cash-type method: shown with the "common.default" badge and no menu.
    IsCashRole,
    // "common.default" for cash, else "common.active" or "common.inactive".
    BadgeKeyRole,
  };
  Q_ENUM(Role)

  explicit PaymentMethodListModel(QObject* parent = nullptr);

  const std::vector<PaymentMethod>& methods() const { return methods_; }
  // The method at `row`, or none when out of range.
  std::optional<PaymentMethod> at(int row) const;

  // The rows become `methods` (ids unique).
  void setMethods(std::vector<PaymentMethod> methods);
  // Replaces the method at `row` (in range); the row reports the change.
  void replaceAt(int row, PaymentMethod method);
  // Takes the row at `from` out and inserts it at `to`, where `to` counts
  // in the list after the removal (both in range); views see rows move.
  void moveRow(int from, int to);

 private:
  std::vector<PaymentMethod> methods_;
};

}  // namespace sorvanta

#endif  // SORVANTA_UI_PAYMENT_METHODS_MODEL_H_
