// The shifts feature's logging category, "sorvanta.shifts".
#ifndef SORVANTA_SHIFTS_SHIFTS_LOG_H_
#define SORVANTA_SHIFTS_SHIFTS_LOG_H_

#include <QLoggingCategory>

namespace sorvanta {

Q_DECLARE_LOGGING_CATEGORY(lcShifts)

}  // namespace sorvanta

#endif  // SORVANTA_SHIFTS_SHIFTS_LOG_H_
