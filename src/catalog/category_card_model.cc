#include "catalog/category_card_model.h"

#include "catalog/color_palette.h"
#include "ui/category_palette.h"

namespace sorvanta {

CategoryCardModel::CategoryCardModel(QObject* parent)
    : RowListModel({"categoryId", "name", "color"}, parent) {}

void CategoryCardModel::setCategories(std::vector<Category> categories) {
  QList<Row> rows;
  QHash<QString, int> seen;
  for (const Category& c : categories) {
    rows.append(Row{distinctRowKey(QString::fromStdString(c.id), seen),
                    QString::fromStdString(c.name),
                    colorFromInt(c.colorInt.value_or(kCategoryPalette[0]))});
  }
  categories_ = std::move(categories);
  replaceRows(std::move(rows));
}

std::optional<Category> CategoryCardModel::at(int row) const {
  if (row < 0 || row >= static_cast<int>(categories_.size())) return std::nullopt;
  return categories_[size_t(row)];
}

}  // namespace sorvanta
