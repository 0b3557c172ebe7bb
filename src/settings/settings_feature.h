// The settings as the application shows them: the settings page's
// controller, the store settings and the controllers of the discount
// presets, payment methods and terminals (registered when the main layout
// opens, in that order), their tabs of the settings page (General first,
// Network last), page 10 of the main layout, which hosts the tabs of every
// feature, their boxes and the settings key.
#ifndef SORVANTA_SETTINGS_SETTINGS_FEATURE_H_
#define SORVANTA_SETTINGS_SETTINGS_FEATURE_H_

#include <QString>

#include <functional>
#include <optional>

#include "app/core/feature.h"
#include "settings/store_form.h"

namespace sorvanta {

// What the settings take from other features (FeatureServices).
struct SettingsLinks {
  // The country of a code in the country list, or none.
  std::function<std::optional<CountryCurrency>(const QString& code)> findCountry;
};

// Needs SettingsLinks.
Feature settingsFeature(const AppContext& app);

}  // namespace sorvanta

#endif  // SORVANTA_SETTINGS_SETTINGS_FEATURE_H_
