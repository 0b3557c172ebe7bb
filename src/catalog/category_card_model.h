// The categories as the categories page shows them, in page order. Roles:
// categoryId (the key), name, color (its colorInt read as ARGB, or the
// primary #0A5AFF when it has none).
#ifndef SORVANTA_CATALOG_CATEGORY_CARD_MODEL_H_
#define SORVANTA_CATALOG_CATEGORY_CARD_MODEL_H_

#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>
#include <vector>

#include "app/core/row_list_model.h"
#include "data/catalog_records.h"

namespace sorvanta {

class CategoryCardModel : public sorvanta::RowListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by the categories controller")

 public:
  explicit CategoryCardModel(QObject* parent = nullptr);

  void setCategories(std::vector<Category> categories);
  const std::vector<Category>& categories() const { return categories_; }
  std::optional<Category> at(int row) const;

 private:
  std::vector<Category> categories_;
};

}  // namespace sorvanta

#endif  // SORVANTA_CATALOG_CATEGORY_CARD_MODEL_H_
