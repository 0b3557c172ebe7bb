#include "app/shell_log.h"

namespace sorvanta {

Q_LOGGING_CATEGORY(lcShell, "sorvanta.shell")

}  // namespace sorvanta
