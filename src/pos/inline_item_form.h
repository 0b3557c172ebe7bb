// InlineItemForm: the state of the dialog that sells an item or service
// not in the catalogue: a name and a price, both empty when it opens. The
// price is typed (digits and "." only) or keyed on the keypad (at most 2
// decimals). The entry is valid while the trimmed name is not empty and
// the price reads as a number above 0; a price that reads as no number
// ("", ".", "1.2.3") counts as 0.
#ifndef SORVANTA_POS_INLINE_ITEM_FORM_H_
#define SORVANTA_POS_INLINE_ITEM_FORM_H_

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

#include "app/core/form_state.h"
#include "pos/keypad_field.h"

namespace sorvanta {

// What the dialog gives the page: the line to add to the cart.
struct InlineItem {
  QString name;  // trimmed, not empty
  double price;  // above 0

  friend bool operator==(const InlineItem&, const InlineItem&) = default;
};

class InlineItemForm : public sorvanta::FormState {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("opened by the point of sale")
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
  Q_PROPERTY(QString priceText READ priceText WRITE setPriceText NOTIFY changed)
  Q_PROPERTY(bool canAdd READ canAdd NOTIFY changed)
  Q_PROPERTY(int priceDecimals READ priceDecimals CONSTANT)

 public:
  static constexpr int kPriceDecimals = 2;

  explicit InlineItemForm(QObject* parent = nullptr);

  Q_INVOKABLE void open() { openForm(); }

  const QString& name() const { return name_; }
  const QString& priceText() const { return price_.text(); }
  int priceDecimals() const { return kPriceDecimals; }
  bool canAdd() const;

  void setName(const QString& name);
  // Typed text: only its digits and points are kept, a comma as a point.
  void setPriceText(const QString& text);
  // The keypad on the price.
  Q_INVOKABLE void pressKey(const QString& key);
  Q_INVOKABLE void backspace();
  Q_INVOKABLE void clearPrice();

  // A valid entry closes the dialog, emits added() and gives the item; an
  // invalid one (Enter in the price field) does nothing.
  std::optional<InlineItem> submit();
  Q_INVOKABLE void requestSubmit() { submit(); }

 signals:
  void changed();
  void added(const QString& name, double price);

 protected:
  void prepare() override;
  void release() override { prepare(); }

 private:
  QString name_;
  KeypadField price_{kPriceDecimals};
};

}  // namespace sorvanta

#endif  // SORVANTA_POS_INLINE_ITEM_FORM_H_
