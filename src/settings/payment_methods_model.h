// PaymentMethodListModel: payment methods as rows, for the settings tab's
// cards and the payment dialog's tiles, in the order given.
#ifndef SORVANTA_SETTINGS_PAYMENT_METHODS_MODEL_H_
#define SORVANTA_SETTINGS_PAYMENT_METHODS_MODEL_H_

#include <QAbstractListModel>

#include <optional>
#include <vector>

#include "data/store_records.h"

namespace sorvanta {

// The translation key of a payment type's label: "payment.cash",
// "payment.card", "payment.other".
QString paymentTypeLabelKey(PaymentType type);

class PaymentMethodListModel : public QAbstractListModel {
  Q_OBJECT
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  enum Role {
    IdRole = Qt::UserRole + 1,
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

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  int count() const { return static_cast<int>(methods_.size()); }
  const std::vector<PaymentMethod>& methods() const { return methods_; }
  // The method at `row`, or none when out of range.
  std::optional<PaymentMethod> at(int row) const;

  // Replaces every row.
  void setMethods(std::vector<PaymentMethod> methods);
  // Replaces the method at `row` (in range) and reports the row changed.
  void replaceAt(int row, PaymentMethod method);
  // Takes the row at `from` out and inserts it at `to`, where `to` counts
  // in the list after the removal (both in range).
  void moveRow(int from, int to);

 signals:
  void countChanged();

 private:
  std::vector<PaymentMethod> methods_;
};

}  // namespace sorvanta

#endif  // SORVANTA_SETTINGS_PAYMENT_METHODS_MODEL_H_
