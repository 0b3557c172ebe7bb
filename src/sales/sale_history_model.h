// SaleHistoryModel: the sales history's rows, made a page at a time. A
// list known whole (the newest 100) comes at once; a search or a status
// filter, which may match nearly every sale, gives its first page when set
// and each next one when the view scrolls to the end (canFetchMore /
// fetchMore), so only the rows in view are read and decoded.
//
// Roles: id (the key), saleNumber, dateText, userName, status (the
// SaleStatus as an int), statusKey (its label's translation key), total
// (as stored), isRefund (a refund record) and refundOf (the number of the
// sale a refund record gives back; "" for a sale).
// The date texts are written again in the new language as soon as the
// interface language changes.
#ifndef SORVANTA_SALES_SALE_HISTORY_MODEL_H_
#define SORVANTA_SALES_SALE_HISTORY_MODEL_H_

#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "app/core/row_list_model.h"
#include "data/sales_records.h"

namespace sorvanta {

class SaleHistoryModel : public sorvanta::RowListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by the sales history controller")

 public:
  // Up to n sales from position offset, in the list's order; throws on
  // failure.
  using PageReader = std::function<QCoro::Task<std::vector<Sale>>(int64_t offset, int64_t n)>;

  static constexpr int64_t kPage = 50;
  // The rows of a list known whole: the newest 100.
  static constexpr int64_t kWhole = 100;

  explicit SaleHistoryModel(QObject* parent = nullptr);

  // Reads the first page of `reader`; on success its rows replace the
  // list and later pages come from it; a failure keeps the list and is
  // thrown. A read overtaken by a later setSource changes nothing and gives
  // false.
  QCoro::Task<bool> setSource(PageReader reader, bool whole);

  const std::vector<Sale>& sales() const { return sales_; }
  // The sale of a row, or none.
  std::optional<Sale> at(int row) const;
  // Whether every row of the source is in the list.
  bool atEnd() const { return atEnd_; }

  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;
  // The next page, awaited (fetchMore starts it).
  QCoro::Task<void> fetchNext();

 signals:
  void atEndChanged();

 private:
  QList<Row> rowsOf(const std::vector<Sale>& sales) const;
  // rowsOf(sales_) with a distinct key on every row.
  QList<Row> keyedRows() const;
  // Rewrites the shown rows' texts in the current interface language.
  void retranslate();
  void setAtEnd(bool atEnd);

  PageReader reader_;
  std::vector<Sale> sales_;
  quint64 serial_ = 0;
  bool atEnd_ = true;
  bool fetching_ = false;
};

}  // namespace sorvanta

#endif  // SORVANTA_SALES_SALE_HISTORY_MODEL_H_
