#include "setup/setup_log.h"

namespace sorvanta {

Q_LOGGING_CATEGORY(lcSetup, "sorvanta.setup")

}  // namespace sorvanta
