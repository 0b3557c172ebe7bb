// The roles' labels and colours. The permission keys themselves are the
// features' (Feature::permissions, gathered into a PermissionVocabulary).
// A page asks User::hasPermission (records) before it shows a control, and
// a controller asks it again before it acts, so hiding a control is never
// the only guard.
#ifndef SORVANTA_STAFF_PERMISSIONS_H_
#define SORVANTA_STAFF_PERMISSIONS_H_

#include <QColor>
#include <QString>

#include "app/core/ui_text.h"
#include "data/enums.h"

namespace sorvanta {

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
