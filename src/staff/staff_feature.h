// The staff feature as the composition root lists it: the route "/login"
// (PIN sign-in) and the staff page of the main layout with its controller.
#ifndef SORVANTA_STAFF_STAFF_FEATURE_H_
#define SORVANTA_STAFF_STAFF_FEATURE_H_

#include "app/core/feature.h"

namespace sorvanta {

Feature staffFeature(const AppContext& app);

}  // namespace sorvanta

#endif  // SORVANTA_STAFF_STAFF_FEATURE_H_
