// Customers as the application shows them so far: page 4, which shows
// "coming soon" until its page is built, their box, and their keys.
#ifndef SORVANTA_CUSTOMERS_CUSTOMERS_FEATURE_H_
#define SORVANTA_CUSTOMERS_CUSTOMERS_FEATURE_H_

#include "app/core/feature.h"

namespace sorvanta {

Feature customersFeature(const AppContext& app);

}  // namespace sorvanta

#endif  // SORVANTA_CUSTOMERS_CUSTOMERS_FEATURE_H_
