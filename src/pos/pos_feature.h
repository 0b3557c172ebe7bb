// The point of sale as the composition root lists it: PosController,
// registered when the main layout opens, and page 1 of the main layout.
#ifndef SORVANTA_POS_POS_FEATURE_H_
#define SORVANTA_POS_POS_FEATURE_H_

#include "app/core/feature.h"
#include "pos/pos_controller.h"

namespace sorvanta {

// `printReceipt`: the sale-complete view's print, which the application
// routes to the print service. `paymentMethods`: the methods the payment
// dialog offers, which the application takes from the payment methods'
// list.
Feature posFeature(const AppContext& app, ReceiptPrinter printReceipt = {},
                   PaymentMethodSource paymentMethods = {});

}  // namespace sorvanta

#endif  // SORVANTA_POS_POS_FEATURE_H_
