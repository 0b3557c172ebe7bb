#include "shifts/shifts_log.h"

namespace sorvanta {

Q_LOGGING_CATEGORY(lcShifts, "sorvanta.shifts")

}  // namespace sorvanta
