// The printing feature's logging category, "sorvanta.printing".
#ifndef SORVANTA_PRINTING_PRINTING_LOG_H_
#define SORVANTA_PRINTING_PRINTING_LOG_H_

#include <QLoggingCategory>

namespace sorvanta {

Q_DECLARE_LOGGING_CATEGORY(lcPrinting)

}  // namespace sorvanta

#endif  // SORVANTA_PRINTING_PRINTING_LOG_H_
