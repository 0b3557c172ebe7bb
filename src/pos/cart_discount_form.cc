#include "pos/cart_discount_form.h"


#include <exception>

#include "app/core/log_name.h"
#include "data/setup_repositories.h"
#include "pos/pos_log.h"

namespace sorvanta {

CartDiscountForm::PresetLoader CartDiscountForm::storedDiscountPresets() {
  return [] { return DiscountRepository::getAll(); };
}

CartDiscountForm::CartDiscountForm(PresetLoader loader, QObject* parent)
    : FormState(parent),
      loader_(std::move(loader)),
      presets_(new DiscountListModel(this)) {}

CartDiscountForm::~CartDiscountForm() = default;

void CartDiscountForm::openFor(CartDiscount cart, CurrencyFormat currency,
                               CartDiscountActions actions) {
  closeForm();  // an open dialog's release must not clear the new values
  cart_ = std::move(cart);
  currency_ = std::move(currency);
  actions_ = std::move(actions);
  openForm();
  loadPresets();
}

void CartDiscountForm::prepare() {
  presets_->setCurrency(currency_);
  presets_->setPresets({});
  loading_ = true;
  manual_ = cart_.manualDiscount > 0;
  amount_.set(manual_ ? QString::fromStdString(fixedDecimalsText(cart_.manualDiscount,
                                                                 kAmountDecimals))
                      : QString());
  selectedPresetId_ = cart_.preset ? QString::fromStdString(cart_.preset->id) : QString();
  emit changed();
}

void CartDiscountForm::release() {
  cart_ = {};
  actions_ = {};
  presets_->setPresets({});
  loading_ = false;
  manual_ = false;
  selectedPresetId_.clear();
  amount_.clear();
  emit changed();
}

QCoro::Task<void> CartDiscountForm::loadPresets() {
  if (!isOpen()) co_return;
  const Opening opening = this->opening();
  // A copy that lives in this frame, should the form go while it runs.
  const PresetLoader loader = loader_;
  std::vector<Discount> loaded;
  try {
    loaded = co_await loader();
  } catch (const std::exception& e) {
    qCDebug(lcPos).noquote() << operationName(CartDiscountForm::staticMetaObject, "loadPresets")
                             << "-> error:" << e.what();
  }
  if (!opening.stillOpen()) co_return;
  presets_->setPresets(std::move(loaded));
  loading_ = false;
  emit changed();
}

bool CartDiscountForm::canApply() const {
  if (manual_) return !amount_.text().isEmpty() && amountOrZero(amount_.text().toStdString()) > 0;
  return !selectedPresetId_.isEmpty();
}

bool CartDiscountForm::cartHasDiscount() const {
  return cart_.preset.has_value() || cart_.manualDiscount > 0;
}

bool CartDiscountForm::isPresetSelected(int row) const {
  const std::optional<Discount> preset = presets_->at(row);
  return !manual_ && preset && QString::fromStdString(preset->id) == selectedPresetId_;
}

void CartDiscountForm::selectPreset(int row) {
  const std::optional<Discount> preset = presets_->at(row);
  if (!preset) return;
  selectedPresetId_ = QString::fromStdString(preset->id);
  manual_ = false;
  amount_.clear();
  emit changed();
}

void CartDiscountForm::amountChanged() {
  manual_ = !amount_.text().isEmpty();
  emit changed();
}

void CartDiscountForm::typeAmount(const QString& text) {
  const QString kept = QString::fromStdString(limitAmountText(text.toStdString(), kAmountDecimals));
  if (!amount_.set(kept)) return;
  if (!kept.isEmpty()) selectedPresetId_.clear();
  amountChanged();
}

void CartDiscountForm::focusAmount() {
  if (amount_.text().isEmpty()) return;
  manual_ = true;
  selectedPresetId_.clear();
  emit changed();
}

void CartDiscountForm::pressKey(const QString& key) {
  if (amount_.press(key)) amountChanged();
}

void CartDiscountForm::backspace() {
  if (amount_.backspace()) amountChanged();
}

void CartDiscountForm::clearAmount() {
  if (amount_.clear()) amountChanged();
}

CartDiscountChoice CartDiscountForm::apply() {
  CartDiscountChoice choice;
  if (!isOpen()) return choice;
  const CartDiscountActions actions = actions_;
  if (!manual_) {
    const int row = presets_->indexOfId(selectedPresetId_);
    if (!selectedPresetId_.isEmpty() && row >= 0) {
      choice.kind = CartDiscountChoice::Kind::preset;
      choice.preset = presets_->at(row);
    }
  } else if (const double amount = amountOrZero(amount_.text().toStdString()); amount > 0) {
    choice.kind = CartDiscountChoice::Kind::manual;
    choice.amount = amount;
  }
  closeForm();
  if (choice.kind == CartDiscountChoice::Kind::preset && actions.setDiscountPreset) {
    actions.setDiscountPreset(*choice.preset);
  } else if (choice.kind == CartDiscountChoice::Kind::manual && actions.setManualDiscount) {
    actions.setManualDiscount(choice.amount);
  }
  return choice;
}

CartDiscountChoice CartDiscountForm::remove() {
  if (!isOpen()) return {};
  const CartDiscountActions actions = actions_;
  closeForm();
  if (actions.clearDiscount) actions.clearDiscount();
  return {.kind = CartDiscountChoice::Kind::cleared};
}

}  // namespace sorvanta
