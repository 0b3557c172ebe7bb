#include "app/core/core_log.h"

namespace sorvanta {

Q_LOGGING_CATEGORY(lcCore, "sorvanta.core")

}  // namespace sorvanta
