// What the customers take from outside their folder: the customer workbook
// operations (template, export, import), wired by the composition root. An
// empty operation is not offered.
#ifndef SORVANTA_CUSTOMERS_CUSTOMER_SERVICES_H_
#define SORVANTA_CUSTOMERS_CUSTOMER_SERVICES_H_

#include "app/core/workbook_actions.h"

namespace sorvanta {

struct CustomerServices {
  WorkbookOperations workbooks;
};

}  // namespace sorvanta

#endif  // SORVANTA_CUSTOMERS_CUSTOMER_SERVICES_H_
