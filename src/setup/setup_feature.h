// The setup feature as the composition root lists it: the wizard of a new
// database on the route "/setup".
#ifndef SORVANTA_SETUP_SETUP_FEATURE_H_
#define SORVANTA_SETUP_SETUP_FEATURE_H_

#include "app/core/feature.h"

namespace sorvanta {

Feature setupFeature(const AppContext& app);

}  // namespace sorvanta

#endif  // SORVANTA_SETUP_SETUP_FEATURE_H_
