// The catalogue as the application shows it so far: pages 2 (products)
// and 3 (categories), which show "coming soon" until their pages are built,
// their boxes, and the keys of products and categories.
#ifndef SORVANTA_CATALOG_CATALOG_FEATURE_H_
#define SORVANTA_CATALOG_CATALOG_FEATURE_H_

#include "app/core/feature.h"

namespace sorvanta {

Feature catalogFeature(const AppContext& app);

}  // namespace sorvanta

#endif  // SORVANTA_CATALOG_CATALOG_FEATURE_H_
