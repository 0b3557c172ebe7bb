// CategoryForm: the state of the category editor, for a new category or
// the one being edited: the name field, the chosen colour and the saving
// flag. The colour starts as the category's (any stored value, on the
// palette or not) or #0A5AFF, and changes only when a swatch is tapped, so
// an off-palette colour is saved back unchanged. The name's message shows
// after a save was refused and follows every edit from then on.
#ifndef SORVANTA_CATALOG_CATEGORY_FORM_H_
#define SORVANTA_CATALOG_CATEGORY_FORM_H_

#include <QColor>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <cstdint>
#include <optional>

#include "app/core/form_field.h"
#include "app/core/form_state.h"
#include "catalog/color_palette.h"
#include "data/catalog_records.h"

namespace sorvanta {

class CategoriesController;

class CategoryForm : public sorvanta::FormState {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by the categories controller")
  Q_PROPERTY(bool editing READ editing NOTIFY changed)
  Q_PROPERTY(sorvanta::FormField* name READ name CONSTANT)
  Q_PROPERTY(qint64 colorValue READ colorValue NOTIFY changed)
  Q_PROPERTY(sorvanta::PaletteModel* palette READ palette CONSTANT)
  Q_PROPERTY(bool saving READ saving NOTIFY changed)

 public:
  explicit CategoryForm(CategoriesController* controller, QObject* parent = nullptr);

  void openFor(std::optional<Category> category);

  // "category.validation.name_required" for an empty or all-blank name.
  static QString validateName(const QString& name);

  bool editing() const { return category_.has_value(); }
  FormField* name() const { return name_; }
  int64_t colorValue() const { return color_; }
  PaletteModel* palette() const { return palette_; }
  bool saving() const { return saving_; }

  // A swatch was tapped.
  Q_INVOKABLE void chooseColor(qint64 value);

  // Validates (nothing else happens when that fails), saves through the
  // controller with the chosen colour and the trimmed name, then closes
  // whatever the outcome. Returns whether the category was stored.
  QCoro::Task<bool> submit();
  Q_INVOKABLE void requestSubmit();

 signals:
  void changed();

 protected:
  void prepare() override;
  void release() override;

 private:
  void setColor(int64_t value);

  CategoriesController* controller_;
  FormField* name_;
  PaletteModel* palette_;
  std::optional<Category> category_;
  std::optional<Category> pending_;
  int64_t color_ = 0;
  bool saving_ = false;
};

}  // namespace sorvanta

#endif  // SORVANTA_CATALOG_CATEGORY_FORM_H_
