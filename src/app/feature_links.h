// The services one feature takes from another. No feature folder includes
// another, so the composition root provides them here, by type
// (FeatureServices), before any feature is made:
//   - PosLinks: the point of sale's receipt print goes to the process's
//     print service (ReceiptPrintService), whose default printer is the
//     one PrintersController marks while it is registered; the payment
//     dialog offers the active methods of PaymentMethodsController, found
//     in the registry when asked;
//   - ShiftServices: the shift report's print goes to the print service;
//     the open-shift dialog offers the active terminals of
//     POSDevicesController, found in the registry when asked (the main
//     layout registers it; before that, and after, there are none);
//   - the shifts page's export is the shifts workbook of spreadsheets/
//     (workbook_services.h, which also gives the products, categories,
//     customers and sales pages their workbook operations).
#ifndef SORVANTA_APP_FEATURE_LINKS_H_
#define SORVANTA_APP_FEATURE_LINKS_H_

#include "app/core/controller_registry.h"
#include "app/core/feature_services.h"

namespace sorvanta {

// `registry` must outlive the services.
void provideFeatureServices(FeatureServices& services, const ControllerRegistry* registry);

}  // namespace sorvanta

#endif  // SORVANTA_APP_FEATURE_LINKS_H_
