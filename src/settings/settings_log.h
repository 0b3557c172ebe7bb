// The settings feature's logging category, "sorvanta.settings".
#ifndef SORVANTA_SETTINGS_SETTINGS_LOG_H_
#define SORVANTA_SETTINGS_SETTINGS_LOG_H_

#include <QLoggingCategory>

namespace sorvanta {

Q_DECLARE_LOGGING_CATEGORY(lcSettings)

}  // namespace sorvanta

#endif  // SORVANTA_SETTINGS_SETTINGS_LOG_H_
