#include "customers/customers_log.h"

namespace sorvanta {

Q_LOGGING_CATEGORY(lcCustomers, "sorvanta.customers")

}  // namespace sorvanta
