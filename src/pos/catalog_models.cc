#include "pos/catalog_models.h"

#include <QColor>
#include <QUrl>

#include "data/storage_service.h"
#include "ui/units.h"

namespace sorvanta {
namespace {

const std::vector<QByteArray> kProductRoles = {
    "productId",  "name",           "price",      "color",       "imageUrl",
    "isFavorite", "outOfStock",     "soldByFraction", "unitSuffix", "cartQuantity"};
// cartQuantity is not stored in the rows: it follows the cart (data()).
constexpr int kStoredProductRoles = 9;

// "#AARRGGBB", or "" when none.
QString colorOf(const std::optional<int64_t>& colorInt) {
  if (!colorInt) return {};
  return QColor::fromRgba(static_cast<QRgb>(static_cast<uint32_t>(*colorInt)))
      .name(QColor::HexArgb);
}

QString imageUrlOf(const Item& item) {
  if (!item.imagePath || item.imagePath->empty()) return {};
  return QUrl::fromLocalFile(StorageService::resolvePath(QString::fromStdString(*item.imagePath)))
      .toString();
}

}  // namespace

QString weighingSuffix(const Item& item) {
  if (!item.unitDisplay) return QStringLiteral("kg");
  return QString::fromUtf8(unitSuffix(item.unitDisplay));
}

ProductListModel::ProductListModel(QObject* parent)
    : ProductPagesModel(kProductRoles, kPage, parent),
      quantityRole_(Qt::UserRole + kStoredProductRoles + 1) {}

RowListModel::Row ProductListModel::rowOf(const Item& item) const {
  return Row{QString::fromStdString(item.id), QString::fromStdString(item.name), item.price,
             colorOf(item.colorInt), imageUrlOf(item), item.isFavorite,
             item.trackStock && item.stock < 1, item.soldBy == SoldBy::fraction,
             weighingSuffix(item)};
}

void ProductListModel::setCartLines(const std::vector<SaleItem>& lines) {
  QHash<QString, int> next;
  for (const SaleItem& line : lines) {
    if (line.productId.empty()) continue;
    next[QString::fromStdString(line.productId)] += int(line.quantity);
  }
  const QHash<QString, int> before = std::exchange(quantities_, std::move(next));
  for (auto it = before.cbegin(); it != before.cend(); ++it) {
    if (quantities_.value(it.key()) != it.value()) reportQuantity(it.key());
  }
  for (auto it = quantities_.cbegin(); it != quantities_.cend(); ++it) {
    if (!before.contains(it.key())) reportQuantity(it.key());
  }
}

void ProductListModel::reportQuantity(const QString& productId) {
  const int row = rowOfProduct(productId);
  if (row < 0) return;
  const QModelIndex at = index(row);
  emit dataChanged(at, at, {quantityRole_});
}

QVariant ProductListModel::data(const QModelIndex& index, int role) const {
  if (role == quantityRole_) {
    if (!index.isValid() || index.row() >= count()) return {};
    return quantities_.value(rowAt(index.row()).value(0).toString());
  }
  return RowListModel::data(index, role);
}

CategoryListModel::CategoryListModel(QObject* parent)
    : RowListModel({"categoryId", "name", "color"}, parent) {}

void CategoryListModel::setCategories(const std::vector<Category>& categories) {
  QList<Row> rows;
  rows.reserve(qsizetype(categories.size()));
  for (const Category& category : categories) {
    rows.append(Row{QString::fromStdString(category.id), QString::fromStdString(category.name),
                    colorOf(category.colorInt)});
  }
  replaceRows(std::move(rows));
}

}  // namespace sorvanta
