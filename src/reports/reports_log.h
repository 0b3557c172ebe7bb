// The reports feature's logging category, "sorvanta.reports".
#ifndef SORVANTA_REPORTS_REPORTS_LOG_H_
#define SORVANTA_REPORTS_REPORTS_LOG_H_

#include <QLoggingCategory>

namespace sorvanta {

Q_DECLARE_LOGGING_CATEGORY(lcReports)

}  // namespace sorvanta

#endif  // SORVANTA_REPORTS_REPORTS_LOG_H_
