#include "pos/product_pick_form.h"

#include <optional>

namespace sorvanta {

ProductPickForm::ProductPickForm(Picked picked, QObject* parent)
    : FormState(parent), picked_(std::move(picked)), rows_(new ProductListModel(this)) {}

void ProductPickForm::openFor(QString code, std::unique_ptr<ProductSource> matches) {
  closeForm();
  // The first page is read before the dialog shows, so a failing look-up
  // opens nothing.
  rows_->setSource(std::move(matches));
  pendingCode_ = std::move(code);
  openForm();
}

void ProductPickForm::prepare() {
  code_ = std::move(pendingCode_);
  pendingCode_.clear();
  emit changed();
}

void ProductPickForm::release() {
  code_.clear();
  rows_->setItems({});
  emit changed();
}

void ProductPickForm::pick(int row) {
  if (!isOpen()) return;
  const std::optional<Item> item = rows_->at(row);
  if (!item) return;
  closeForm();
  if (picked_) picked_(*item);
}

}  // namespace sorvanta
