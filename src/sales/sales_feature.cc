#include "sales/sales_feature.h"

namespace sorvanta {

Feature salesFeature(const AppContext&) {
  Feature feature;
  feature.name = "sales";
  feature.order = 50;
  PageDescriptor page;
  page.index = 5;
  page.labelKey = QStringLiteral("nav.sales_history");
  page.icon = QStringLiteral("\uef6e");  // receipt
  page.permissionKeys = {"sales.view"};
  feature.pages = {page};
  feature.boxes = {"sales"};
  return feature;
}

}  // namespace sorvanta
