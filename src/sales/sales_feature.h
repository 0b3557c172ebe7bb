// The sales history as the application shows it so far: page 5, which
// shows "coming soon" until its page is built, and the box of sales.
#ifndef SORVANTA_SALES_SALES_FEATURE_H_
#define SORVANTA_SALES_SALES_FEATURE_H_

#include "app/core/feature.h"

namespace sorvanta {

Feature salesFeature(const AppContext& app);

}  // namespace sorvanta

#endif  // SORVANTA_SALES_SALES_FEATURE_H_
