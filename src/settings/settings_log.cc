#include "settings/settings_log.h"

namespace sorvanta {

Q_LOGGING_CATEGORY(lcSettings, "sorvanta.settings")

}  // namespace sorvanta
