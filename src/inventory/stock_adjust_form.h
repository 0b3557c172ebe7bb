// StockAdjustForm: the state of the stock adjustment dialog for one
// product: the type (starts at stock in), the reason (starts at purchase),
// the quantity and notes fields and the saving flag, with the new stock
// the dialog previews from the stock the page loaded.
//
// The quantity of a fractional product is a decimal amount of its unit
// (digits and at most one separator, "." or "," kept as "."), else a whole
// number (digits only); at most kMaxQuantityLength characters stay, so
// every accepted amount fits the stock's range (keepQuantityText). Its messages, set only by a save, are the literal texts
// "Required" and "Must be > 0".
//
// A save hands the parsed quantity to InventoryController::adjustStock,
// which starts from the stock stored at that moment, and closes the form
// whatever the outcome (the controller has told the user). While it runs a
// second save does nothing.
#ifndef SORVANTA_INVENTORY_STOCK_ADJUST_FORM_H_
#define SORVANTA_INVENTORY_STOCK_ADJUST_FORM_H_

#include <QString>
#include <QStringList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <cstdint>
#include <optional>

#include "app/core/form_field.h"
#include "app/core/form_state.h"
#include "data/catalog_records.h"
#include "data/enums.h"

namespace sorvanta {

class InventoryController;

class StockAdjustForm : public sorvanta::FormState {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by the inventory controller")
  Q_PROPERTY(QString productName READ productName NOTIFY changed)
  // "1.5 kg" for a fractional product, else the plain integer.
  Q_PROPERTY(QString currentStockText READ currentStockText NOTIFY changed)
  Q_PROPERTY(bool fractional READ fractional NOTIFY changed)
  // The unit's suffix after a fractional amount ("kg"), else "".
  Q_PROPERTY(QString unitSuffix READ unitSuffix NOTIFY changed)
  // InventoryType and InventoryReason as int.
  Q_PROPERTY(int type READ typeValue WRITE setType NOTIFY changed)
  Q_PROPERTY(int reason READ reasonValue WRITE setReason NOTIFY changed)
  // The types' and the reasons' labels in enum order.
  Q_PROPERTY(QStringList typeLabels READ typeLabels NOTIFY changed)
  Q_PROPERTY(QStringList reasonLabels READ reasonLabels NOTIFY changed)
  Q_PROPERTY(sorvanta::FormField* quantity READ quantity CONSTANT)
  Q_PROPERTY(sorvanta::FormField* notes READ notes CONSTANT)
  // The preview shows while the quantity text is not empty.
  Q_PROPERTY(bool showPreview READ showPreview NOTIFY changed)
  Q_PROPERTY(QString newStockText READ newStockText NOTIFY changed)
  Q_PROPERTY(bool saving READ saving NOTIFY changed)

 public:
  StockAdjustForm(InventoryController* controller, QObject* parent = nullptr);

  // Opens the form on `product` as the page loaded it.
  void openFor(Item product);

  // "Required" for an empty text; "Must be > 0" for a text that is no
  // decimal number or not above 0; "" otherwise.
  static QString validateQuantity(const QString& text);

  const Item& product() const { return product_; }
  QString productName() const { return QString::fromStdString(product_.name); }
  QString currentStockText() const;
  bool fractional() const;
  QString unitSuffix() const;
  InventoryType type() const { return type_; }
  int typeValue() const { return static_cast<int>(type_); }
  InventoryReason reason() const { return reason_; }
  int reasonValue() const { return static_cast<int>(reason_); }
  QStringList typeLabels() const;
  QStringList reasonLabels() const;
  FormField* quantity() const { return quantity_; }
  FormField* notes() const { return notes_; }
  bool showPreview() const { return !quantity_->text().isEmpty(); }
  QString newStockText() const;
  bool saving() const { return saving_; }

  // Values outside the enums are ignored.
  void setType(int type);
  void setReason(int reason);

  // The quantity text in base units: the unit's conversion for a
  // fractional product, else the whole number; 0 when it reads as none.
  int64_t parseQuantity() const;
  // The new stock the dialog previews, from the loaded stock.
  int64_t computeNewStock() const;

  // Validates (nothing else happens when that fails), adjusts through the
  // controller, then closes. Gives whether the adjustment was stored.
  QCoro::Task<bool> submit();
  Q_INVOKABLE void requestSubmit();

 signals:
  void changed();

 protected:
  void prepare() override;
  void release() override;

 private:
  InventoryController* controller_;
  FormField* quantity_;
  FormField* notes_;
  Item product_;
  std::optional<Item> pending_;  // given to openFor()
  InventoryType type_ = InventoryType::stockIn;
  InventoryReason reason_ = InventoryReason::purchase;
  bool saving_ = false;
};

}  // namespace sorvanta

#endif  // SORVANTA_INVENTORY_STOCK_ADJUST_FORM_H_
