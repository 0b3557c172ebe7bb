#include "catalog/product_table_model.h"

#include <QUrl>
#include <QVariantMap>

#include "app/core/ui_text.h"
#include "catalog/color_palette.h"
#include "data/storage_service.h"

namespace sorvanta {
namespace {

QString textOr(const std::optional<std::string>& text) {
  return text ? QString::fromStdString(*text) : QString();
}

QVariantMap stockMap(const Item& item) {
  QVariantMap map;
  map.insert(QStringLiteral("trackStock"), item.trackStock);
  map.insert(QStringLiteral("stock"), QVariant::fromValue<qint64>(item.stock));
  map.insert(QStringLiteral("soldBy"), QString::fromUtf8(enumName(item.soldBy)));
  map.insert(QStringLiteral("unitDisplay"),
             item.unitDisplay ? QVariant(QString::fromUtf8(enumName(*item.unitDisplay)))
                              : QVariant());
  return map;
}

}  // namespace

ProductTableModel::ProductTableModel(MoneyText money, CategoryName categoryName, QObject* parent)
    : ProductPagesModel({"productId", "name", "price", "cost", "stock", "sku", "barcode",
                         "category", "color", "imageUrl"},
                        kPage, parent),
      money_(std::move(money)),
      categoryName_(std::move(categoryName)) {}

RowListModel::Row ProductTableModel::rowOf(const Item& item) const {
  const QString image =
      item.imagePath && !item.imagePath->empty()
          ? QUrl::fromLocalFile(StorageService::resolvePath(QString::fromStdString(*item.imagePath)))
                .toString()
          : QString();
  return Row{QString::fromStdString(item.id),
             QString::fromStdString(item.name),
             money_(item.price),
             money_(item.cost),
             stockMap(item),
             textOr(item.sku),
             textOr(item.barcode),
             categoryName_(item.categoryId),
             item.colorInt ? colorFromInt(*item.colorInt).name(QColor::HexArgb) : QString(),
             image};
}

ChoiceListModel::ChoiceListModel(std::vector<std::pair<int, QString>> choices, QObject* parent)
    : RowListModel({"value", "labelKey"}, parent) {
  QList<Row> rows;
  for (auto& [value, key] : choices) rows.append(Row{value, key});
  replaceRows(std::move(rows));
}

CategoryChoiceModel::CategoryChoiceModel(QObject* parent)
    : RowListModel({"categoryId", "name"}, parent) {
  setCategories({});
}

void CategoryChoiceModel::setCategories(const std::vector<Category>& categories) {
  QList<Row> rows;
  QHash<QString, int> seen;
  rows.append(Row{QString(), uiText(QStringLiteral("category.uncategorized"))});
  seen.insert(QString(), 1);
  for (const Category& c : categories) {
    rows.append(Row{distinctRowKey(QString::fromStdString(c.id), seen),
                    QString::fromStdString(c.name)});
  }
  replaceRows(std::move(rows));
}

int CategoryChoiceModel::rowOf(const QString& categoryId) const {
  for (int i = 0; i < count(); ++i) {
    if (rowAt(i).at(0).toString() == categoryId) return i;
  }
  return -1;
}

}  // namespace sorvanta
