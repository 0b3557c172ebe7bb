// The logging category of the setup wizard and the country list, "sorvanta.setup".
#ifndef SORVANTA_SETUP_SETUP_LOG_H_
#define SORVANTA_SETUP_SETUP_LOG_H_

#include <QLoggingCategory>

namespace sorvanta {

Q_DECLARE_LOGGING_CATEGORY(lcSetup)

}  // namespace sorvanta

#endif  // SORVANTA_SETUP_SETUP_LOG_H_
