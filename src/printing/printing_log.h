// The printing feature's logging category, "sorvanta.printing".
#ifndef SORVANTA_PRINTING_PRINTING_LOG_H_
#define SORVANTA_PRINTING_PRINTING_LOG_H_

#include <QCoroTask>
#include <QLoggingCategory>

namespace sorvanta {

Q_DECLARE_LOGGING_CATEGORY(lcPrinting)

// Runs task to its end without anyone waiting for it; an exception it ends
// with is logged after `what` and goes no further.
void detachLogged(QCoro::Task<void> task, const char* what);

}  // namespace sorvanta

#endif  // SORVANTA_PRINTING_PRINTING_LOG_H_
