// CartModel: the cart's lines as a list for the page, one row per line in
// cart order. It follows the cart as its observer, so every insert, removal
// and change reaches the view as the matching row signal.
#ifndef SORVANTA_POS_CART_MODEL_H_
#define SORVANTA_POS_CART_MODEL_H_

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>

#include "pos/cart.h"

namespace sorvanta {

class CartModel : public QAbstractListModel, public CartObserver {
  Q_OBJECT
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  enum Role {
    IdRole = Qt::UserRole + 1,
    ProductIdRole,  // "" for a line typed in by hand
    ItemNameRole,
    PriceRole,  // one unit of the line
    QuantityRole,
    DiscountAmountRole,
    TaxAmountRole,
    CommentRole,      // "" when none
    FractionQtyRole,  // the weighed amount, or null
  };

  // Observes `cart`, which must outlive the model.
  explicit CartModel(Cart& cart, QObject* parent = nullptr);
  ~CartModel() override;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  int count() const { return static_cast<int>(cart_.lines().size()); }

  void lineAboutToBeInserted(int index) override;
  void lineInserted(int index) override;
  void lineAboutToBeRemoved(int index) override;
  void lineRemoved(int index) override;
  void lineChanged(int index) override;
  void linesAboutToBeReset() override;
  void linesReset() override;

 signals:
  void countChanged();

 private:
  Cart& cart_;
};

}  // namespace sorvanta

#endif  // SORVANTA_POS_CART_MODEL_H_
