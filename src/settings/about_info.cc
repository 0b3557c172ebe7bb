#include "settings/about_info.h"

namespace sorvanta {

QString AboutInfo::version() { return QStringLiteral("v1.0.0"); }

QString AboutInfo::systemName() { return QStringLiteral("Sorvanta"); }

QString AboutInfo::supportEmail() { return QStringLiteral(SORVANTA_SUPPORT_EMAIL); }

}  // namespace sorvanta
