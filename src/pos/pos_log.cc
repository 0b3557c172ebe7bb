#include "pos/pos_log.h"

namespace sorvanta {

Q_LOGGING_CATEGORY(lcPos, "sorvanta.pos")

}  // namespace sorvanta
