#include "reports/reports_log.h"

namespace sorvanta {

Q_LOGGING_CATEGORY(lcReports, "sorvanta.reports")

}  // namespace sorvanta
