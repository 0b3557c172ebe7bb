// CartModel: the cart's lines as a list for the page, one row per line in
// cart order, keyed by the line's id. It follows the cart as its observer:
// after every change of the lines the rows are replaced with the fewest
// row changes (RowListModel), so an added line is one inserted row, a
// raised quantity one changed row, and a cleared cart removed rows.
//
// Roles: lineId, productId ("" for a line typed in by hand), itemName,
// price (one unit of the line), quantity, discountAmount, taxAmount,
// comment ("" when none), fractionQty (the weighed amount, or null).
#ifndef SORVANTA_POS_CART_MODEL_H_
#define SORVANTA_POS_CART_MODEL_H_

#include <QtQmlIntegration/qqmlintegration.h>

#include "app/core/row_list_model.h"
#include "pos/cart.h"

namespace sorvanta {

class CartModel : public sorvanta::RowListModel, public CartObserver {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by the point-of-sale controller")

 public:
  // Observes `cart`, which must outlive the model.
  explicit CartModel(Cart& cart, QObject* parent = nullptr);
  ~CartModel() override;

  void lineInserted(int index) override;
  void lineRemoved(int index) override;
  void lineChanged(int index) override;
  void linesReset() override;

 private:
  void sync();

  Cart& cart_;
};

}  // namespace sorvanta

#endif  // SORVANTA_POS_CART_MODEL_H_
