#include "pos/cart_model.h"

namespace sorvanta {

CartModel::CartModel(Cart& cart, QObject* parent)
    : RowListModel({"lineId", "productId", "itemName", "price", "quantity", "discountAmount",
                    "taxAmount", "comment", "fractionQty"},
                   parent),
      cart_(cart) {
  cart_.setObserver(this);
  sync();
}

CartModel::~CartModel() { cart_.setObserver(nullptr); }

void CartModel::lineInserted(int) { sync(); }
void CartModel::lineRemoved(int) { sync(); }
void CartModel::lineChanged(int) { sync(); }
void CartModel::linesReset() { sync(); }

void CartModel::sync() {
  QList<Row> rows;
  rows.reserve(qsizetype(cart_.lines().size()));
  for (const SaleItem& line : cart_.lines()) {
    rows.append(Row{QString::fromStdString(line.id), QString::fromStdString(line.productId),
                    QString::fromStdString(line.itemName), line.price,
                    static_cast<qlonglong>(line.quantity), line.discountAmount, line.taxAmount,
                    line.comment ? QString::fromStdString(*line.comment) : QString(),
                    line.fractionQty ? QVariant(*line.fractionQty) : QVariant()});
  }
  replaceRows(std::move(rows));
}

}  // namespace sorvanta
