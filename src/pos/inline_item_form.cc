#include "pos/inline_item_form.h"

#include "ui/amount_text.h"

namespace sorvanta {

InlineItemForm::InlineItemForm(QObject* parent) : FormState(parent) {}

void InlineItemForm::prepare() {
  name_.clear();
  price_.clear();
  emit changed();
}

bool InlineItemForm::canAdd() const {
  return !name_.trimmed().isEmpty() && amountOrZero(price_.text().toStdString()) > 0;
}

void InlineItemForm::setName(const QString& name) {
  if (name == name_) return;
  name_ = name;
  emit changed();
}

void InlineItemForm::setPriceText(const QString& text) {
  if (price_.set(QString::fromStdString(keepAmountCharacters(text.toStdString())))) emit changed();
}

void InlineItemForm::pressKey(const QString& key) {
  if (price_.press(key)) emit changed();
}

void InlineItemForm::backspace() {
  if (price_.backspace()) emit changed();
}

void InlineItemForm::clearPrice() {
  if (price_.clear()) emit changed();
}

std::optional<InlineItem> InlineItemForm::submit() {
  if (!isOpen() || !canAdd()) return std::nullopt;
  InlineItem item{name_.trimmed(), amountOrZero(price_.text().toStdString())};
  closeForm();
  emit added(item.name, item.price);
  return item;
}

}  // namespace sorvanta
