// The catalogue: the products page (2) with the product editor, the
// categories page (3) with the category editor, their boxes, the keys of
// products and categories, and the workbook menus of both pages.
#ifndef SORVANTA_CATALOG_CATALOG_FEATURE_H_
#define SORVANTA_CATALOG_CATALOG_FEATURE_H_

#include "app/core/feature.h"

namespace sorvanta {

Feature catalogFeature(const AppContext& app);

}  // namespace sorvanta

#endif  // SORVANTA_CATALOG_CATALOG_FEATURE_H_
