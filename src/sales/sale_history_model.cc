#include "sales/sale_history_model.h"

#include <QPointer>

#include "app/core/app_settings_controller.h"
#include "data/sales_money.h"
#include "sales/sale_texts.h"
#include "ui/formatting.h"

namespace sorvanta {

SaleHistoryModel::SaleHistoryModel(QObject* parent)
    : RowListModel({"id", "saleNumber", "dateText", "userName", "status", "statusKey", "total",
                    "isRefund", "refundOf"},
                   parent) {
  if (const AppSettingsController* settings = AppSettingsController::instance()) {
    connect(settings, &AppSettingsController::localeChanged, this, &SaleHistoryModel::retranslate);
  }
}

QList<RowListModel::Row> SaleHistoryModel::rowsOf(const std::vector<Sale>& sales) const {
  QList<Row> rows;
  rows.reserve(static_cast<qsizetype>(sales.size()));
  for (const Sale& s : sales) {
    rows.push_back({QString::fromStdString(s.id), QString::fromStdString(s.saleNumber),
                    saleDateText(s.createdAt), QString::fromStdString(s.userName),
                    static_cast<int>(s.status), QString::fromLatin1(statusLabelKey(s.status)),
                    s.total, isRefundRecord(s),
                    isRefundRecord(s) ? QString::fromStdString(*s.originalSaleNumber) : QString()});
  }
  return rows;
}

QList<RowListModel::Row> SaleHistoryModel::keyedRows() const {
  // Keys repeat only in a damaged box; the first row of a key stays.
  QList<Row> rows = rowsOf(sales_);
  QHash<QString, int> seen;
  for (Row& row : rows) row[0] = distinctRowKey(row[0].toString(), seen);
  return rows;
}

void SaleHistoryModel::retranslate() {
  // Same keys, new texts: the rows are updated in place and the view keeps
  // its scroll position.
  replaceRows(keyedRows());
}

void SaleHistoryModel::setAtEnd(bool atEnd) {
  if (atEnd_ == atEnd) return;
  atEnd_ = atEnd;
  emit atEndChanged();
}

QCoro::Task<bool> SaleHistoryModel::setSource(PageReader reader, bool whole) {
  const quint64 mine = ++serial_;
  QPointer<SaleHistoryModel> self(this);
  const int64_t first = whole ? kWhole : kPage;
  std::vector<Sale> page = co_await reader(0, first);
  if (!self || mine != serial_) co_return false;
  reader_ = std::move(reader);
  fetching_ = false;
  const bool end = whole || static_cast<int64_t>(page.size()) < kPage;
  sales_ = std::move(page);
  replaceRows(keyedRows());
  setAtEnd(end);
  co_return true;
}

std::optional<Sale> SaleHistoryModel::at(int row) const {
  if (row < 0 || row >= static_cast<int>(sales_.size())) return std::nullopt;
  return sales_[static_cast<size_t>(row)];
}

bool SaleHistoryModel::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && !atEnd_ && !fetching_;
}

void SaleHistoryModel::fetchMore(const QModelIndex& parent) {
  if (!canFetchMore(parent)) return;
  [](QPointer<SaleHistoryModel> self) -> QCoro::Task<void> {
    co_await self->fetchNext();
  }(QPointer<SaleHistoryModel>(this));
}

QCoro::Task<void> SaleHistoryModel::fetchNext() {
  if (atEnd_ || fetching_) co_return;
  fetching_ = true;
  const quint64 mine = serial_;
  QPointer<SaleHistoryModel> self(this);
  const PageReader reader = reader_;
  const int64_t offset = static_cast<int64_t>(sales_.size());
  std::vector<Sale> page;
  try {
    page = co_await reader(offset, kPage);
  } catch (const std::exception&) {
    if (self && mine == serial_) fetching_ = false;
    co_return;  // the rows stay; scrolling asks again
  }
  if (!self || mine != serial_) co_return;
  fetching_ = false;
  QHash<QString, int> seen;
  for (const Sale& s : sales_) seen[QString::fromStdString(s.id)] = 1;
  QList<Row> rows;
  std::vector<Sale> added;
  for (Sale& s : page) {
    if (seen.contains(QString::fromStdString(s.id))) continue;  // moved by a write meanwhile
    seen[QString::fromStdString(s.id)] = 1;
    added.push_back(std::move(s));
  }
  rows = rowsOf(added);
  for (Sale& s : added) sales_.push_back(std::move(s));
  if (!rows.isEmpty()) appendRows(std::move(rows));
  setAtEnd(static_cast<int64_t>(page.size()) < kPage);
}

}  // namespace sorvanta
