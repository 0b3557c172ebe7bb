#include "pos/cart_model.h"

namespace sorvanta {

CartModel::CartModel(Cart& cart, QObject* parent) : QAbstractListModel(parent), cart_(cart) {
  cart_.setObserver(this);
}

CartModel::~CartModel() { cart_.setObserver(nullptr); }

int CartModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant CartModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= count()) return {};
  const SaleItem& line = cart_.lines()[static_cast<size_t>(index.row())];
  switch (role) {
    case IdRole:
      return QString::fromStdString(line.id);
    case ProductIdRole:
      return QString::fromStdString(line.productId);
    case Qt::DisplayRole:
    case ItemNameRole:
      return QString::fromStdString(line.itemName);
    case PriceRole:
      return line.price;
    case QuantityRole:
      return static_cast<qlonglong>(line.quantity);
    case DiscountAmountRole:
      return line.discountAmount;
    case TaxAmountRole:
      return line.taxAmount;
    case CommentRole:
      return line.comment ? QString::fromStdString(*line.comment) : QString();
    case FractionQtyRole:
      return line.fractionQty ? QVariant(*line.fractionQty) : QVariant();
    default:
      return {};
  }
}

QHash<int, QByteArray> CartModel::roleNames() const {
  return {{IdRole, "lineId"},
          {ProductIdRole, "productId"},
          {ItemNameRole, "itemName"},
          {PriceRole, "price"},
          {QuantityRole, "quantity"},
          {DiscountAmountRole, "discountAmount"},
          {TaxAmountRole, "taxAmount"},
          {CommentRole, "comment"},
          {FractionQtyRole, "fractionQty"}};
}

void CartModel::lineAboutToBeInserted(int index) { beginInsertRows({}, index, index); }

void CartModel::lineInserted(int) {
  endInsertRows();
  emit countChanged();
}

void CartModel::lineAboutToBeRemoved(int index) { beginRemoveRows({}, index, index); }

void CartModel::lineRemoved(int) {
  endRemoveRows();
  emit countChanged();
}

void CartModel::lineChanged(int index) {
  const QModelIndex at = this->index(index);
  emit dataChanged(at, at);
}

void CartModel::linesAboutToBeReset() { beginResetModel(); }

void CartModel::linesReset() {
  endResetModel();
  emit countChanged();
}

}  // namespace sorvanta
