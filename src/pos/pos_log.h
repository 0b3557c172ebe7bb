// The pos feature's logging category, "sorvanta.pos".
#ifndef SORVANTA_POS_POS_LOG_H_
#define SORVANTA_POS_POS_LOG_H_

#include <QLoggingCategory>

namespace sorvanta {

Q_DECLARE_LOGGING_CATEGORY(lcPos)

}  // namespace sorvanta

#endif  // SORVANTA_POS_POS_LOG_H_
