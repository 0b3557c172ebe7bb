#include "staff/staff_list_model.h"

#include "staff/permissions.h"

namespace sorvanta {

StaffListModel::StaffListModel(QObject* parent)
    : RowListModel({"id", "name", "initial", "email", "role", "roleLabelKey", "roleColor",
                    "isActive", "isOwner"},
                   parent) {}

void StaffListModel::setMembers(const std::vector<User>& members) {
  QList<Row> rows;
  rows.reserve(qsizetype(members.size()));
  for (const User& u : members) {
    const QString name = QString::fromStdString(u.name);
    rows.append(Row{QString::fromStdString(u.id), name,
                    name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper(),
                    u.email ? QString::fromStdString(*u.email) : QString(),
                    static_cast<int>(u.role), roleLabelKey(u.role), roleColor(u.role),
                    u.isActive, u.role == UserRole::owner});
  }
  replaceRows(std::move(rows));
}

}  // namespace sorvanta
