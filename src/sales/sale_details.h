// SaleDetails: one stored sale as the details dialog shows it, every text
// made once from the sale given (it is not read again). Below its lines
// come the cart discount and the tax as rows, so that the lines and those
// rows add up to the total. A refund record shows like any sale (its own
// number, no payments) and names the sale it gives back.
#ifndef SORVANTA_SALES_SALE_DETAILS_H_
#define SORVANTA_SALES_SALE_DETAILS_H_

#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

#include "app/core/row_list_model.h"
#include "data/sales_records.h"
#include "data/store_records.h"

namespace sorvanta {

class SaleDetails : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the sales history controller")
  Q_PROPERTY(QString saleNumber READ saleNumber CONSTANT)
  Q_PROPERTY(QString dateText READ dateText CONSTANT)
  Q_PROPERTY(QString userName READ userName CONSTANT)
  Q_PROPERTY(QString statusName READ statusName CONSTANT)
  // The translation key of its status label ("sale.status_partial_refund").
  Q_PROPERTY(QString statusKey READ statusKey CONSTANT)
  // For a refund record, the number of the sale it gives back; else "".
  Q_PROPERTY(QString refundOf READ refundOf CONSTANT)
  // "" when the sale names no customer.
  Q_PROPERTY(QString customerName READ customerName CONSTANT)
  // Roles: key, itemName, quantityText ("3 x R$2.50"), amountText.
  Q_PROPERTY(sorvanta::RowListModel* lines READ lines CONSTANT)
  // The rows between the lines and the total. Roles: key, labelKey
  // ("pos.discount", "pos.tax", "sale.tax_included"), amountText
  // ("-R$4.13"; "+R$1.00" for tax added to the total; tax included in the
  // prices without a sign).
  Q_PROPERTY(sorvanta::RowListModel* adjustments READ adjustments CONSTANT)
  // Roles: key, name, amountText.
  Q_PROPERTY(sorvanta::RowListModel* payments READ payments CONSTANT)
  Q_PROPERTY(QString totalText READ totalText CONSTANT)
  // "" when nothing was received (a refund record) or no change was given.
  Q_PROPERTY(QString receivedText READ receivedText CONSTANT)
  Q_PROPERTY(QString changeText READ changeText CONSTANT)

 public:
  SaleDetails(Sale sale, const std::optional<Store>& store, QObject* parent = nullptr);

  const Sale& sale() const { return sale_; }
  QString saleNumber() const;
  QString dateText() const { return dateText_; }
  QString userName() const { return QString::fromStdString(sale_.userName); }
  QString statusName() const;
  QString statusKey() const;
  QString refundOf() const;
  QString customerName() const;
  RowListModel* lines() const { return lines_; }
  RowListModel* adjustments() const { return adjustments_; }
  RowListModel* payments() const { return payments_; }
  QString totalText() const { return totalText_; }
  QString receivedText() const { return receivedText_; }
  QString changeText() const { return changeText_; }

 private:
  Sale sale_;
  QString dateText_;
  QString totalText_;
  QString receivedText_;
  QString changeText_;
  RowListModel* lines_;
  RowListModel* adjustments_;
  RowListModel* payments_;
};

}  // namespace sorvanta

#endif  // SORVANTA_SALES_SALE_DETAILS_H_
