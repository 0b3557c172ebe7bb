#include "catalog/category_form.h"

#include "catalog/categories_controller.h"
#include "ui/category_palette.h"

namespace sorvanta {

CategoryForm::CategoryForm(CategoriesController* controller, QObject* parent)
    : FormState(parent),
      controller_(controller),
      name_(new FormField(FormField::Recheck::kAfterSubmit, this)),
      palette_(new PaletteModel(this)) {
  name_->setValidator(validateName);
  setColor(kCategoryPalette[0]);
}

void CategoryForm::openFor(std::optional<Category> category) {
  pending_ = std::move(category);
  openForm();
}

QString CategoryForm::validateName(const QString& name) {
  return name.trimmed().isEmpty() ? QStringLiteral("category.validation.name_required")
                                  : QString();
}

void CategoryForm::prepare() {
  category_ = std::move(pending_);
  pending_.reset();
  name_->reset(category_ ? QString::fromStdString(category_->name) : QString());
  setColor(category_ && category_->colorInt ? *category_->colorInt : kCategoryPalette[0]);
  saving_ = false;
  emit changed();
}

void CategoryForm::release() {
  category_.reset();
  name_->reset();
  saving_ = false;
  emit changed();
}

void CategoryForm::setColor(int64_t value) {
  color_ = value;
  palette_->setChosen(value);
}

void CategoryForm::chooseColor(qint64 value) {
  if (value < 0 || value > 0xFFFFFFFFLL) return;
  setColor(colorToInt(colorFromInt(value)));
  emit changed();
}

QCoro::Task<bool> CategoryForm::submit() {
  if (!isOpen() || saving_ || !name_->validate()) co_return false;
  const Opening opening = this->opening();
  saving_ = true;
  emit changed();
  const bool saved = co_await controller_->saveCategory(color_, category_, name_->trimmed());
  if (!opening.stillOpen()) co_return saved;
  saving_ = false;
  emit changed();
  closeForm();
  co_return saved;
}

void CategoryForm::requestSubmit() { submit(); }

}  // namespace sorvanta
