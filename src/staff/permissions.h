// The permission vocabulary: the dotted keys in their groups, each
// role's default keys, and the role labels and colours. A page asks
// User::hasPermission (records) before it shows a control, and a controller
// asks it again before it acts, so hiding a control is never the only guard.
//
// Every list here is a constant in the order the staff dialog shows it.
#ifndef SORVANTA_STAFF_PERMISSIONS_H_
#define SORVANTA_STAFF_PERMISSIONS_H_

#include <QColor>
#include <QString>

#include <string>
#include <vector>

#include "app/core/ui_text.h"
#include "data/enums.h"

namespace sorvanta {

struct PermissionEntry {
  std::string key;       // e.g. "items.view"
  std::string labelKey;  // translation key, e.g. "permission.item_view"
};

struct PermissionGroup {
  std::string titleKey;  // translation key, e.g. "permission.group_items"
  std::vector<PermissionEntry> entries;
};

// The groups in dialog order.
const std::vector<PermissionGroup>& permissionGroups();

// Every key in the order of permissionGroups(): what "select all" gives.
const std::vector<std::string>& allPermissionKeys();

// The role's default keys, the ones the staff dialog ticks for a new member
// (a copy the caller may change). The owner has none: the owner passes
// every check anyway.
std::vector<std::string> defaultPermissionsFor(UserRole role);

// "staff.role_owner" ... "staff.role_cashier".
QString roleLabelKey(UserRole role);
// The label in the interface language.
QString roleLabel(UserRole role);
// Purple, blue, orange, green for owner, admin, manager, cashier.
QColor roleColor(UserRole role);

// The role line under a user's name: the text of "common.<role name>" with
// its first character upper-cased and the rest lower-cased; a text that is
// empty or only white space stays as it is.
QString capitalizedRoleText(UserRole role);

}  // namespace sorvanta

#endif  // SORVANTA_STAFF_PERMISSIONS_H_
