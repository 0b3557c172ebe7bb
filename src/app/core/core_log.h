// The logging category of the shell core, "sorvanta.core".
#ifndef SORVANTA_APP_CORE_CORE_LOG_H_
#define SORVANTA_APP_CORE_CORE_LOG_H_

#include <QLoggingCategory>

namespace sorvanta {

Q_DECLARE_LOGGING_CATEGORY(lcCore)

}  // namespace sorvanta

#endif  // SORVANTA_APP_CORE_CORE_LOG_H_
