// Printing as the application shows it: PrintersController,
// registered when the main layout opens (while it lives it is the print
// service's source of the default printer), and the printers tab of the
// settings page, and the box of the configured printers.
#ifndef SORVANTA_PRINTING_PRINTING_FEATURE_H_
#define SORVANTA_PRINTING_PRINTING_FEATURE_H_

#include "app/core/feature.h"

namespace sorvanta {

Feature printingFeature(const AppContext& app);

}  // namespace sorvanta

#endif  // SORVANTA_PRINTING_PRINTING_FEATURE_H_
