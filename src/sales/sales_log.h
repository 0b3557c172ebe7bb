// The sales feature's logging category, "sorvanta.sales".
#ifndef SORVANTA_SALES_SALES_LOG_H_
#define SORVANTA_SALES_SALES_LOG_H_

#include <QLoggingCategory>

namespace sorvanta {

Q_DECLARE_LOGGING_CATEGORY(lcSales)

}  // namespace sorvanta

#endif  // SORVANTA_SALES_SALES_LOG_H_
