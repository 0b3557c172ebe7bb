#include "sales/sales_feature.h"

namespace sorvanta {

Feature salesFeature(const AppContext&) {
  Feature feature;
  feature.name = "sales";
  feature.order = 50;
  feature.pages = {upcomingPage(5, "nav.sales_history", 0xef6e, {"sales.view"})};
  feature.boxes = {"sales"};
  return feature;
}

}  // namespace sorvanta
