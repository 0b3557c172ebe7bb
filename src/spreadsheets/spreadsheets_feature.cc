#include "spreadsheets/spreadsheets_feature.h"

namespace sorvanta {

Feature spreadsheetsFeature(const AppContext&) {
  Feature feature;
  feature.name = "spreadsheets";
  feature.order = 150;
  return feature;
}

}  // namespace sorvanta
