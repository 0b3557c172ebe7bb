// The logging category of the shell (start-up, main layout, LAN setup page), "sorvanta.shell".
#ifndef SORVANTA_APP_SHELL_LOG_H_
#define SORVANTA_APP_SHELL_LOG_H_

#include <QLoggingCategory>

namespace sorvanta {

Q_DECLARE_LOGGING_CATEGORY(lcShell)

}  // namespace sorvanta

#endif  // SORVANTA_APP_SHELL_LOG_H_
