#include "sales/sales_log.h"

namespace sorvanta {

Q_LOGGING_CATEGORY(lcSales, "sorvanta.sales")

}  // namespace sorvanta
