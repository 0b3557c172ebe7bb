// The inventory as the application shows it so far: page 6, which shows
// "coming soon" until its page is built, its boxes, and its keys.
#ifndef SORVANTA_INVENTORY_INVENTORY_FEATURE_H_
#define SORVANTA_INVENTORY_INVENTORY_FEATURE_H_

#include "app/core/feature.h"

namespace sorvanta {

Feature inventoryFeature(const AppContext& app);

}  // namespace sorvanta

#endif  // SORVANTA_INVENTORY_INVENTORY_FEATURE_H_
