// PartialRefundForm: the state of the partial refund dialog for one sale:
// what is still refundable of each line (from the sale's refund records),
// which lines are ticked and how many of each, and the money to give back.
// Every refundable line starts unticked at quantity 1; a quantity stays
// within 1 and what is refundable. A line of price 0 can be ticked and
// refunded alone (its goods come back, 0.00 is handed back). confirm()
// hands the ticked lines to the refund and tells `closeRequested` when it
// has ended, whatever its outcome.
#ifndef SORVANTA_SALES_PARTIAL_REFUND_FORM_H_
#define SORVANTA_SALES_PARTIAL_REFUND_FORM_H_

#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <functional>
#include <optional>
#include <vector>

#include "app/core/page_feedback.h"
#include "app/core/row_list_model.h"
#include "data/sales_records.h"
#include "data/store_records.h"
#include "sales/refunds.h"

namespace sorvanta {

class PartialRefundForm : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the sales history controller")
  Q_PROPERTY(QString saleNumber READ saleNumber CONSTANT)
  Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
  Q_PROPERTY(bool isProcessing READ isProcessing NOTIFY changed)
  // Loaded, and no line has anything left to give back.
  Q_PROPERTY(bool fullyRefunded READ fullyRefunded NOTIFY changed)
  // Roles: key (the line's place), itemName, refundable, selectable (at
  // least 1 refundable), selected, quantity, detailText ("2 x R$2.50 =
  // R$5.00"), canDecrease, canIncrease.
  Q_PROPERTY(sorvanta::RowListModel* lines READ lines CONSTANT)
  Q_PROPERTY(double refundTotal READ refundTotal NOTIFY changed)
  // Some line is ticked: the refund can start.
  Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY changed)
  // The amount the refund will hand back and its record hold (the sale's
  // discount and tax shared out, refundAmounts), as money.
  Q_PROPERTY(QString refundTotalText READ refundTotalText NOTIFY changed)
  // When that amount differs from the ticked lines' value, what makes the
  // difference: "R$3.50 in items, R$3.15 after the sale's discount"; else "".
  Q_PROPERTY(QString shareText READ shareText NOTIFY changed)

 public:
  // Gives back the picked lines; reports its own outcome; true when stored.
  using RefundRunner = std::function<QCoro::Task<bool>(std::vector<RefundPick> picks)>;
  // The refund records of a sale number; throws on failure.
  using RefundLookup = std::function<QCoro::Task<std::vector<Sale>>(std::string saleNumber)>;

  PartialRefundForm(Sale sale, std::optional<Store> store, RefundLookup lookup, RefundRunner run,
                    PageFeedback feedback, QObject* parent = nullptr);

  // Looks up what was refunded already; a failure leaves isLoading on.
  QCoro::Task<void> load();

  QString saleNumber() const { return QString::fromStdString(sale_.saleNumber); }
  bool isLoading() const { return loading_; }
  bool isProcessing() const { return processing_; }
  bool fullyRefunded() const;
  RowListModel* lines() const { return lines_; }
  // Sum over the ticked lines of price x quantity, not rounded.
  double refundTotal() const;
  bool hasSelection() const;
  // What the refund of the ticked lines hands back (0 when none is).
  double refundAmount() const;
  QString refundTotalText() const;
  QString shareText() const;
  const std::vector<int64_t>& refundable() const { return refundable_; }

  Q_INVOKABLE void setSelected(int row, bool selected);
  Q_INVOKABLE void increase(int row);
  Q_INVOKABLE void decrease(int row);
  // Refunds the ticked lines; "sale.no_items_selected" when none is.
  Q_INVOKABLE void confirm();
  QCoro::Task<void> runConfirm();

 signals:
  void changed();
  // The refund has ended; the dialog closes.
  void closeRequested();

 private:
  std::vector<SaleItem> pickedLines() const;
  void rebuild();

  Sale sale_;
  std::optional<Store> store_;
  RefundLookup lookup_;
  RefundRunner run_;
  PageFeedback feedback_;
  RowListModel* lines_;
  std::vector<Sale> earlier_;
  std::vector<int64_t> refundable_;
  std::vector<bool> selected_;
  std::vector<int64_t> quantity_;
  bool loading_ = true;
  bool processing_ = false;
};

}  // namespace sorvanta

#endif  // SORVANTA_SALES_PARTIAL_REFUND_FORM_H_
