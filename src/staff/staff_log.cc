#include "staff/staff_log.h"

namespace sorvanta {

Q_LOGGING_CATEGORY(lcStaff, "sorvanta.staff")

}  // namespace sorvanta
