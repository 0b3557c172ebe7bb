#include "app/core/row_list_model.h"

#include <QSet>

namespace sorvanta {

RowListModel::RowListModel(std::vector<QByteArray> roles, QObject* parent)
    : QAbstractListModel(parent), roles_(std::move(roles)) {}

int RowListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : count();
}

QVariant RowListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= count()) return {};
  const int column = role - (Qt::UserRole + 1);
  const Row& row = rows_[index.row()];
  if (column < 0 || column >= row.size()) return {};
  return row[column];
}

QHash<int, QByteArray> RowListModel::roleNames() const {
  QHash<int, QByteArray> names;
  for (size_t i = 0; i < roles_.size(); ++i) names.insert(Qt::UserRole + 1 + int(i), roles_[i]);
  return names;
}

QVariant RowListModel::value(int row, const QByteArray& role) const {
  if (row < 0 || row >= count()) return {};
  for (size_t i = 0; i < roles_.size(); ++i) {
    if (roles_[i] == role) return rows_[row].value(qsizetype(i));
  }
  return {};
}

int RowListModel::indexOfKey(const QVariant& key, int from) const {
  for (int i = from; i < count(); ++i) {
    if (!rows_[i].isEmpty() && rows_[i].first() == key) return i;
  }
  return -1;
}

void RowListModel::replaceRows(QList<Row> rows) {
  const int before = count();
  QSet<QString> keep;
  for (const Row& row : rows) keep.insert(row.value(0).toString());
  // Rows whose key is gone, from the end so that indexes stay valid.
  for (int i = count() - 1; i >= 0; --i) {
    if (keep.contains(rows_[i].value(0).toString())) continue;
    int first = i;
    while (first > 0 && !keep.contains(rows_[first - 1].value(0).toString())) --first;
    beginRemoveRows({}, first, i);
    rows_.remove(first, i - first + 1);
    endRemoveRows();
    i = first;
  }
  // Then each new row in turn: already in place, further down, or new. A
  // run of new keys goes in as one insertion (a search that lists
  // thousands of rows reports one change, not thousands).
  QSet<QString> present;
  present.reserve(rows_.size());
  for (const Row& row : rows_) present.insert(row.value(0).toString());
  for (int i = 0; i < rows.size(); ++i) {
    if (!present.contains(rows[i].value(0).toString())) {
      int end = i + 1;
      while (end < rows.size() && !present.contains(rows[end].value(0).toString())) ++end;
      beginInsertRows({}, i, end - 1);
      rows_.insert(i, end - i, Row());
      for (int k = i; k < end; ++k) rows_[k] = std::move(rows[k]);
      endInsertRows();
      i = end - 1;
      continue;
    }
    Row& row = rows[i];
    const int at = indexOfKey(row.value(0), i);
    if (at != i) {
      beginMoveRows({}, at, at, {}, i);
      rows_.move(at, i);
      endMoveRows();
    }
    if (rows_[i] != row) {
      rows_[i] = std::move(row);
      emit dataChanged(index(i), index(i));
    }
  }
  if (count() != before) emit countChanged();
}

void RowListModel::appendRows(QList<Row> rows) {
  if (rows.isEmpty()) return;
  beginInsertRows({}, count(), count() + int(rows.size()) - 1);
  rows_.append(std::move(rows));
  endInsertRows();
  emit countChanged();
}

QString distinctRowKey(const QString& key, QHash<QString, int>& seen) {
  const int n = ++seen[key];
  return n == 1 ? key : key + QLatin1Char('#') + QString::number(n);
}

}  // namespace sorvanta
