#include "staff/permissions.h"

#include "app/core/ui_text.h"

namespace sorvanta {

QString roleLabelKey(UserRole role) {
  return QStringLiteral("staff.role_") + QString::fromUtf8(enumName(role));
}

QString roleLabel(UserRole role) { return uiText(roleLabelKey(role)); }

QColor roleColor(UserRole role) {
  switch (role) {
    case UserRole::owner:
      return QColor(0x9C, 0x27, 0xB0);
    case UserRole::admin:
      return QColor(0x0A, 0x5A, 0xFF);
    case UserRole::manager:
      return QColor(0xFF, 0x98, 0x00);
    case UserRole::cashier:
      return QColor(0x4C, 0xAF, 0x50);
  }
  return QColor(0x4C, 0xAF, 0x50);
}

QString capitalizedRoleText(UserRole role) {
  return capitalizeFirst(uiText(QStringLiteral("common.") + QString::fromUtf8(enumName(role))));
}

}  // namespace sorvanta
