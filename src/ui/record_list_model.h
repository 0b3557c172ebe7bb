// RecordListModel<T>: a list of records as a QML list model. Each role is a
// name and a function that reads one value from a record; the roles are
// numbered from Qt::UserRole + 1 in the order given. reset() replaces the
// whole list (views rebuild); the records are copies owned by the model.
//
// Single-threaded: use from the UI thread only.
#ifndef SORVANTA_UI_RECORD_LIST_MODEL_H_
#define SORVANTA_UI_RECORD_LIST_MODEL_H_

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

namespace sorvanta {

template <class T>
class RecordListModel : public QAbstractListModel {
 public:
  struct Role {
    QByteArray name;
    std::function<QVariant(const T&)> read;
  };

  explicit RecordListModel(std::vector<Role> roles, QObject* parent = nullptr)
      : QAbstractListModel(parent), roles_(std::move(roles)) {}

  void reset(std::vector<T> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
  }

  const std::vector<T>& rows() const { return rows_; }
  // The record at `row`, or nullptr outside the list.
  const T* at(int row) const {
    return row >= 0 && row < static_cast<int>(rows_.size()) ? &rows_[static_cast<size_t>(row)]
                                                           : nullptr;
  }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }

  QVariant data(const QModelIndex& index, int role) const override {
    const T* record = index.isValid() ? at(index.row()) : nullptr;
    const int slot = role - (Qt::UserRole + 1);
    if (!record || slot < 0 || slot >= static_cast<int>(roles_.size())) return {};
    return roles_[static_cast<size_t>(slot)].read(*record);
  }

  QHash<int, QByteArray> roleNames() const override {
    QHash<int, QByteArray> names;
    for (size_t i = 0; i < roles_.size(); ++i)
      names.insert(Qt::UserRole + 1 + static_cast<int>(i), roles_[i].name);
    return names;
  }

  // The number of a role by its name, or -1.
  int roleOf(const QByteArray& name) const {
    for (size_t i = 0; i < roles_.size(); ++i)
      if (roles_[i].name == name) return Qt::UserRole + 1 + static_cast<int>(i);
    return -1;
  }

 private:
  std::vector<Role> roles_;
  std::vector<T> rows_;
};

}  // namespace sorvanta

#endif  // SORVANTA_UI_RECORD_LIST_MODEL_H_
