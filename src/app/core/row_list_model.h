// RowListModel: the base of every list that QML shows. Its roles come from
// a table of names given once; each row holds one value per role, the first
// being the row's key (a record id, a page index). replaceRows() turns the
// shown rows into the new ones with the fewest changes: rows whose key left
// are removed, new keys inserted, kept keys moved into place and, when
// their values changed, updated in place. A view keeps its scroll position,
// its selection and the delegates of the rows that did not change, which a
// model reset would throw away.
//
// Keys must be unique within a list. Single-threaded.
#ifndef SORVANTA_APP_CORE_ROW_LIST_MODEL_H_
#define SORVANTA_APP_CORE_ROW_LIST_MODEL_H_

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <vector>

namespace sorvanta {

class RowListModel : public QAbstractListModel {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  // One value per role, in the order of the role table.
  using Row = QList<QVariant>;

  // The roles are Qt::UserRole + 1, + 2, ... in table order.
  explicit RowListModel(std::vector<QByteArray> roles, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  int count() const { return static_cast<int>(rows_.size()); }
  const Row& rowAt(int row) const { return rows_[row]; }
  // The value of the role named `role` in `row`; invalid when either is
  // out of range.
  Q_INVOKABLE QVariant value(int row, const QByteArray& role) const;

  void replaceRows(QList<Row> rows);
  // Adds rows after the last one, as one insertion. Their keys must not be
  // in the list yet.
  void appendRows(QList<Row> rows);

 signals:
  void countChanged();

 private:
  int indexOfKey(const QVariant& key, int from) const;

  std::vector<QByteArray> roles_;
  QList<Row> rows_;
};

// A row key for lists whose records may repeat a key: `key` the first
// time, then `key` followed by "#2", "#3", ... `seen` counts the keys
// given so far for one list.
QString distinctRowKey(const QString& key, QHash<QString, int>& seen);

}  // namespace sorvanta

#endif  // SORVANTA_APP_CORE_ROW_LIST_MODEL_H_
