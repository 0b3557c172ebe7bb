// The boxes of the whole application (the shell's and its features', as
// AppFeatures gathers them; tests/app checks that the two agree), for the
// tests of the layers below the features, which run without them.
#ifndef SORVANTA_TESTS_DATA_APP_BOXES_H_
#define SORVANTA_TESTS_DATA_APP_BOXES_H_

#include <string>
#include <vector>

#include "data/offline_db.h"

namespace sorvanta::testing {

inline const std::vector<std::string>& applicationBoxes() {
  static const std::vector<std::string> boxes = {
      "store",      "items",         "users",       "customers",      "shifts",
      "sales",      "inventory",     "pos_devices", "cash_movements", "payment_methods",
      "categories", "notifications", "discounts",   "printers"};
  return boxes;
}

// The data layer opens, and the LAN server serves, applicationBoxes().
inline void useApplicationBoxes() { OfflineDB::setBoxNames(applicationBoxes()); }

}  // namespace sorvanta::testing

#endif  // SORVANTA_TESTS_DATA_APP_BOXES_H_
