#include "app/core/product_pages_model.h"

#include <exception>

namespace sorvanta {

ProductPagesModel::ProductPagesModel(std::vector<QByteArray> roles, size_t page, QObject* parent)
    : RowListModel(std::move(roles), parent), page_(page) {}

QList<RowListModel::Row> ProductPagesModel::takeNew(std::vector<Item> items) {
  QList<Row> rows;
  rows.reserve(qsizetype(items.size()));
  for (Item& item : items) {
    const QString id = QString::fromStdString(item.id);
    if (rowOfProduct_.contains(id)) continue;
    rowOfProduct_.insert(id, int(items_.size()));
    rows.append(rowOf(item));
    items_.push_back(std::move(item));
  }
  return rows;
}

void ProductPagesModel::setSource(std::unique_ptr<ProductSource> source) {
  // A source that fails its first page changes nothing.
  std::vector<Item> first = source->next(page_);
  source_ = std::move(source);
  items_.clear();
  rowOfProduct_.clear();
  replaceRows(takeNew(std::move(first)));
}

void ProductPagesModel::setItems(std::vector<Item> items) {
  setSource(std::make_unique<ListProductSource>(std::move(items)));
}

int ProductPagesModel::total() const {
  if (source_) {
    if (const std::optional<size_t> all = source_->total()) return int(*all);
  }
  return count();
}

bool ProductPagesModel::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && source_ && !source_->atEnd();
}

void ProductPagesModel::fetchMore(const QModelIndex& parent) {
  if (!canFetchMore(parent)) return;
  std::vector<Item> more;
  try {
    more = source_->next(page_);
  } catch (const std::exception&) {
    // The store could not be read (a box closed for a backup): the rows
    // made so far stay, and the next load starts again.
    source_.reset();
    return;
  }
  appendRows(takeNew(std::move(more)));
}

std::optional<Item> ProductPagesModel::at(int row) const {
  if (row < 0 || row >= int(items_.size())) return std::nullopt;
  return items_[size_t(row)];
}

void ProductPagesModel::remakeRows() {
  QList<Row> rows;
  rows.reserve(qsizetype(items_.size()));
  for (const Item& item : items_) rows.append(rowOf(item));
  replaceRows(std::move(rows));
}

}  // namespace sorvanta
