// CartDiscountForm: the state of the dialog that gives the whole cart a
// discount, either one of the stored presets or an amount typed on the
// spot. It opens on the cart's current discount and loads the presets
// (every stored one, in the box's key order; a failed load leaves none).
//
// The amount field keeps only text of the form digits, at most one ".",
// at most 2 digits after it (12.345 becomes 12.34); the keypad writes into
// the same text with its own limits. Any change of the text makes the
// typed amount the choice while the text is not empty; typing (or tapping
// into the field while it holds text) also forgets the chosen preset,
// while emptying the text on the keypad brings a preset chosen before back.
#ifndef SORVANTA_POS_CART_DISCOUNT_FORM_H_
#define SORVANTA_POS_CART_DISCOUNT_FORM_H_

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <functional>
#include <optional>
#include <vector>

#include "app/core/form_state.h"
#include "data/store_records.h"
#include "pos/keypad_field.h"
#include "ui/amount_text.h"
#include "ui/discounts_model.h"

namespace sorvanta {

// The cart's discount as the dialog finds it: a preset, or a typed amount
// (0 when none); at most one is in force.
struct CartDiscount {
  std::optional<Discount> preset{};
  double manualDiscount = 0;
};

// The cart operations the dialog ends with, as the point of sale provides
// them.
struct CartDiscountActions {
  std::function<void(Discount preset)> setDiscountPreset;
  std::function<void(double amount)> setManualDiscount;
  std::function<void()> clearDiscount;
};

// What the dialog did to the cart when it closed.
struct CartDiscountChoice {
  enum class Kind { unchanged, preset, manual, cleared };
  Kind kind = Kind::unchanged;
  std::optional<Discount> preset{};  // for preset
  double amount = 0;               // for manual

  friend bool operator==(const CartDiscountChoice&, const CartDiscountChoice&) = default;
};

class CartDiscountForm : public sorvanta::FormState {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("opened by the point of sale")
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
  Q_PROPERTY(bool isManual READ isManual NOTIFY changed)
  Q_PROPERTY(QString selectedPresetId READ selectedPresetId NOTIFY changed)
  Q_PROPERTY(sorvanta::DiscountListModel* presets READ presets CONSTANT)
  Q_PROPERTY(QString amountText READ amountText NOTIFY changed)
  Q_PROPERTY(bool canApply READ canApply NOTIFY changed)
  // The remove button shows only while the cart has a discount.
  Q_PROPERTY(bool cartHasDiscount READ cartHasDiscount NOTIFY changed)

 public:
  static constexpr int kAmountDecimals = 2;

  using PresetLoader = std::function<QCoro::Task<std::vector<Discount>>()>;

  // `loader`: the presets (storedDiscountPresets() in the application).
  explicit CartDiscountForm(PresetLoader loader, QObject* parent = nullptr);

  // The stored presets, through DiscountRepository.
  static PresetLoader storedDiscountPresets();
  ~CartDiscountForm() override;

  // Opens on the cart's discount, in the store's currency, and starts
  // loading the presets; `actions` receive the choice when it is applied.
  void openFor(CartDiscount cart, CurrencyFormat currency, CartDiscountActions actions);

  // Loads the presets for the current opening; a result that arrives after
  // the dialog closed is dropped. openFor() starts it.
  QCoro::Task<void> loadPresets();

  bool isLoading() const { return loading_; }
  bool isManual() const { return manual_; }
  const QString& selectedPresetId() const { return selectedPresetId_; }
  DiscountListModel* presets() const { return presets_; }
  const QString& amountText() const { return amount_.text(); }
  bool canApply() const;
  bool cartHasDiscount() const;
  // Whether the tile at `row` is drawn selected.
  Q_INVOKABLE bool isPresetSelected(int row) const;

  // A preset tile: it becomes the choice and the amount field empties.
  Q_INVOKABLE void selectPreset(int row);
  // Text typed into the amount field.
  Q_INVOKABLE void typeAmount(const QString& text);
  // A tap into the amount field.
  Q_INVOKABLE void focusAmount();
  // The keypad on the amount field.
  Q_INVOKABLE void pressKey(const QString& key);
  Q_INVOKABLE void backspace();
  Q_INVOKABLE void clearAmount();

  // The apply button: the chosen preset (when it is among the loaded ones)
  // or a typed amount above 0 goes to the cart; the dialog closes in every
  // case.
  CartDiscountChoice apply();
  Q_INVOKABLE void requestApply() { apply(); }
  // The remove button: the cart's discount is cleared and the dialog closes.
  CartDiscountChoice remove();
  Q_INVOKABLE void requestRemove() { remove(); }

 signals:
  void changed();

 protected:
  void prepare() override;
  void release() override;

 private:
  // After any change of the amount text.
  void amountChanged();

  PresetLoader loader_;
  CartDiscount cart_;
  CurrencyFormat currency_;
  CartDiscountActions actions_;
  DiscountListModel* presets_;
  bool loading_ = false;
  bool manual_ = false;
  QString selectedPresetId_;
  KeypadField amount_{kAmountDecimals};
};

}  // namespace sorvanta

#endif  // SORVANTA_POS_CART_DISCOUNT_FORM_H_
