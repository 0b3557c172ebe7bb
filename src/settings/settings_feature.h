// The settings as the application shows them: the settings page's
// controller and the controllers of the discount presets, payment methods
// and terminals (registered when the main layout opens, in that order),
// their tabs of the settings page, page 10 of the main layout, which hosts
// the tabs of every feature, their boxes and the settings key.
#ifndef SORVANTA_SETTINGS_SETTINGS_FEATURE_H_
#define SORVANTA_SETTINGS_SETTINGS_FEATURE_H_

#include "app/core/feature.h"

namespace sorvanta {

Feature settingsFeature(const AppContext& app);

}  // namespace sorvanta

#endif  // SORVANTA_SETTINGS_SETTINGS_FEATURE_H_
