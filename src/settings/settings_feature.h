// The settings as the composition root lists them: the controllers of the
// discount presets, payment methods and terminals (registered when the
// main layout opens, in that order), their tabs of the settings page, and
// page 10 of the main layout.
#ifndef SORVANTA_SETTINGS_SETTINGS_FEATURE_H_
#define SORVANTA_SETTINGS_SETTINGS_FEATURE_H_

#include "app/core/feature.h"

namespace sorvanta {

Feature settingsFeature(const AppContext& app);

}  // namespace sorvanta

#endif  // SORVANTA_SETTINGS_SETTINGS_FEATURE_H_
