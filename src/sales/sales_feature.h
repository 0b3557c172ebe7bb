// The sales history: page 5 with its controller (the list, details,
// reprints, refunds and the export), and the boxes it reads and writes.
#ifndef SORVANTA_SALES_SALES_FEATURE_H_
#define SORVANTA_SALES_SALES_FEATURE_H_

#include "app/core/feature.h"

namespace sorvanta {

Feature salesFeature(const AppContext& app);

}  // namespace sorvanta

#endif  // SORVANTA_SALES_SALES_FEATURE_H_
