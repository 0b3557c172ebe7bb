// The staff feature's logging category, "sorvanta.staff".
#ifndef SORVANTA_STAFF_STAFF_LOG_H_
#define SORVANTA_STAFF_STAFF_LOG_H_

#include <QLoggingCategory>

namespace sorvanta {

Q_DECLARE_LOGGING_CATEGORY(lcStaff)

}  // namespace sorvanta

#endif  // SORVANTA_STAFF_STAFF_LOG_H_
