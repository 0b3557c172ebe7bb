#include "printing/printing_log.h"

namespace sorvanta {

Q_LOGGING_CATEGORY(lcPrinting, "sorvanta.printing")

}  // namespace sorvanta
