// StaffListModel: the staff page's rows, one per member in list order, with
// the roles id, name, initial (the name's first character upper-cased, "?"
// for an empty name), email ("" when none), role (UserRole as int),
// roleLabelKey, roleColor, isActive and isOwner.
#ifndef SORVANTA_STAFF_STAFF_LIST_MODEL_H_
#define SORVANTA_STAFF_STAFF_LIST_MODEL_H_

#include <QtQmlIntegration/qqmlintegration.h>

#include <vector>

#include "app/core/row_list_model.h"
#include "data/store_records.h"

namespace sorvanta {

class StaffListModel : public sorvanta::RowListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("held by the staff controller")

 public:
  explicit StaffListModel(QObject* parent = nullptr);

  void setMembers(const std::vector<User>& members);
};

}  // namespace sorvanta

#endif  // SORVANTA_STAFF_STAFF_LIST_MODEL_H_
