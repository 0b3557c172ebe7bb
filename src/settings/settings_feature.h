// The settings as the composition root lists them: the settings page's
// controller and the controllers of the discount presets, payment methods
// and terminals (registered when the main layout opens, in that order),
// their tabs of the settings page, and page 10 of the main layout, which
// hosts the tabs of every feature.
#ifndef SORVANTA_SETTINGS_SETTINGS_FEATURE_H_
#define SORVANTA_SETTINGS_SETTINGS_FEATURE_H_

#include <functional>
#include <vector>

#include "app/core/feature.h"

namespace sorvanta {

// The settings tabs of every feature, by order; asked when the main layout
// opens (the root gathers them once all features are made).
using SettingsTabsSource = std::function<std::vector<SettingsTabDescriptor>()>;

Feature settingsFeature(const AppContext& app, SettingsTabsSource tabs);

}  // namespace sorvanta

#endif  // SORVANTA_SETTINGS_SETTINGS_FEATURE_H_
