// ProductPickForm: the counter's choice among the active products that one
// scanned code (or one submitted search text) matched, so that a code two
// products share is never a dead end. Its rows are those of the grid
// (ProductListModel), a page at a time, in the order the look-up gave
// them. A pick closes the form, then hands the product to `picked`, which
// rings it up as a single match would be; closing without a pick changes
// nothing.
#ifndef SORVANTA_POS_PRODUCT_PICK_FORM_H_
#define SORVANTA_POS_PRODUCT_PICK_FORM_H_

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <memory>

#include "app/core/form_state.h"
#include "data/catalog_records.h"
#include "data/product_source.h"
#include "pos/catalog_models.h"

namespace sorvanta {

class ProductPickForm : public sorvanta::FormState {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("opened by the point of sale")
  // The code that matched, as submitted (trimmed).
  Q_PROPERTY(QString code READ code NOTIFY changed)
  Q_PROPERTY(sorvanta::ProductListModel* rows READ rows CONSTANT)

 public:
  using Picked = std::function<void(const Item& item)>;

  explicit ProductPickForm(Picked picked, QObject* parent = nullptr);

  // Opens on the products of `matches` (their first page at once); a
  // source that fails its first page opens nothing and the error passes on.
  void openFor(QString code, std::unique_ptr<ProductSource> matches);

  const QString& code() const { return code_; }
  ProductListModel* rows() const { return rows_; }

  // The product of `row`: closes, then hands it on. Other rows do nothing.
  Q_INVOKABLE void pick(int row);

 signals:
  void changed();

 protected:
  void prepare() override;
  void release() override;

 private:
  Picked picked_;
  ProductListModel* rows_;
  QString code_;
  QString pendingCode_;  // given to openFor()
};

}  // namespace sorvanta

#endif  // SORVANTA_POS_PRODUCT_PICK_FORM_H_
