// Shifts as the composition root lists them: ShiftController, registered
// when the main layout opens, and page 8 of the main layout.
#ifndef SORVANTA_SHIFTS_SHIFTS_FEATURE_H_
#define SORVANTA_SHIFTS_SHIFTS_FEATURE_H_

#include "app/core/feature.h"
#include "shifts/shift_services.h"

namespace sorvanta {

// `services`: the terminals and the report printer, which the application
// takes from the settings and printing features.
Feature shiftsFeature(const AppContext& app, ShiftServices services = {});

}  // namespace sorvanta

#endif  // SORVANTA_SHIFTS_SHIFTS_FEATURE_H_
