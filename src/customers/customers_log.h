// The customers' logging category, "sorvanta.customers".
#ifndef SORVANTA_CUSTOMERS_CUSTOMERS_LOG_H_
#define SORVANTA_CUSTOMERS_CUSTOMERS_LOG_H_

#include <QLoggingCategory>

namespace sorvanta {

Q_DECLARE_LOGGING_CATEGORY(lcCustomers)

}  // namespace sorvanta

#endif  // SORVANTA_CUSTOMERS_CUSTOMERS_LOG_H_
