#include "data/store_log.h"

namespace sorvanta {

Q_LOGGING_CATEGORY(lcStore, "sorvanta.store")

}  // namespace sorvanta
