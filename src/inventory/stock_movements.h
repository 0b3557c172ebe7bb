// StockMovements: the state of the movement history dialog for one
// product: every movement of the product (newest first, no limit), the type
// filter (-1 for all, else an InventoryType as int), the shown rows and the
// loading flag. Opening it starts the load; a failed load shows an empty
// list without a message. A load that ends after the dialog closed, or
// after it opened on another product, is dropped.
#ifndef SORVANTA_INVENTORY_STOCK_MOVEMENTS_H_
#define SORVANTA_INVENTORY_STOCK_MOVEMENTS_H_

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/core/form_state.h"
#include "data/catalog_records.h"
#include "inventory/movement_list_model.h"

namespace sorvanta {

class StockMovements : public sorvanta::FormState {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by the inventory controller")
  Q_PROPERTY(QString productName READ productName NOTIFY productChanged)
  // The product's stock as the inventory page writes it: "1.5 kg" for a
  // product sold by fraction, else the whole number.
  Q_PROPERTY(QString stockText READ stockText NOTIFY productChanged)
  Q_PROPERTY(int filter READ filter WRITE setFilter NOTIFY filterChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  Q_PROPERTY(sorvanta::MovementListModel* rows READ rows CONSTANT)

 public:
  using Fetch = std::function<QCoro::Task<std::vector<Inventory>>(std::string itemId)>;

  // `fetch`: the movements of a product, newest first.
  explicit StockMovements(Fetch fetch, QObject* parent = nullptr);

  // Opens on `product` (as the page loaded it) with the filter on all, and
  // starts the load.
  void openFor(Item product);

  QString productName() const { return QString::fromStdString(product_.name); }
  QString stockText() const;
  int filter() const { return filter_; }
  bool loading() const { return loading_; }
  MovementListModel* rows() const { return rows_; }
  const std::vector<Inventory>& all() const { return all_; }
  const std::vector<Inventory>& shown() const { return shown_; }

  // -1 shows every movement, an InventoryType (as int) only those of that
  // type, in their order; other values are ignored.
  void setFilter(int filter);

  QCoro::Task<void> loadMovements();

 signals:
  void productChanged();
  void filterChanged();
  void loadingChanged();

 protected:
  void prepare() override;
  void release() override;

 private:
  void applyFilter();
  void setLoading(bool loading);

  Fetch fetch_;
  MovementListModel* rows_;
  Item product_;
  std::optional<Item> pending_;
  std::vector<Inventory> all_;
  std::vector<Inventory> shown_;
  int filter_ = -1;
  bool loading_ = false;
};

}  // namespace sorvanta

#endif  // SORVANTA_INVENTORY_STOCK_MOVEMENTS_H_
