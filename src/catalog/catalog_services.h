// What the catalogue takes from outside its folder: the workbook
// operations of products and of categories (template, export, import),
// wired by the composition root. An empty operation is not offered.
#ifndef SORVANTA_CATALOG_CATALOG_SERVICES_H_
#define SORVANTA_CATALOG_CATALOG_SERVICES_H_

#include "app/core/workbook_actions.h"

namespace sorvanta {

struct CatalogServices {
  WorkbookOperations products;
  WorkbookOperations categories;
};

}  // namespace sorvanta

#endif  // SORVANTA_CATALOG_CATALOG_SERVICES_H_
