// Shifts as the application shows them: ShiftController, registered when
// the main layout opens, page 8 of the main layout, the open-shift dialog
// that the point of sale opens by name, the boxes of shifts and their cash,
// and the keys of shifts.
#ifndef SORVANTA_SHIFTS_SHIFTS_FEATURE_H_
#define SORVANTA_SHIFTS_SHIFTS_FEATURE_H_

#include "app/core/feature.h"
#include "shifts/shift_services.h"

namespace sorvanta {

// Needs ShiftServices: the terminals and the report printer, which the
// application takes from the settings and printing features.
Feature shiftsFeature(const AppContext& app);

}  // namespace sorvanta

#endif  // SORVANTA_SHIFTS_SHIFTS_FEATURE_H_
