// The customers: page 4 with its controller, the customer editor published
// for other features as the dialog "customerEditor" (the counter's customer
// picker creates customers with it), their box, and their keys.
#ifndef SORVANTA_CUSTOMERS_CUSTOMERS_FEATURE_H_
#define SORVANTA_CUSTOMERS_CUSTOMERS_FEATURE_H_

#include "app/core/feature.h"

namespace sorvanta {

Feature customersFeature(const AppContext& app);

}  // namespace sorvanta

#endif  // SORVANTA_CUSTOMERS_CUSTOMERS_FEATURE_H_
