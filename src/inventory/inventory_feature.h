// The inventory: page 6 (the tracked products' stock, the stock adjustment
// and the movement history), its boxes and its keys.
#ifndef SORVANTA_INVENTORY_INVENTORY_FEATURE_H_
#define SORVANTA_INVENTORY_INVENTORY_FEATURE_H_

#include "app/core/feature.h"

namespace sorvanta {

Feature inventoryFeature(const AppContext& app);

}  // namespace sorvanta

#endif  // SORVANTA_INVENTORY_INVENTORY_FEATURE_H_
