// The point of sale as the application shows it: PosController,
// registered when the main layout opens, page 1 of the main layout, the
// boxes the counter reads and writes, and the keys of sales and the
// counter.
#ifndef SORVANTA_POS_POS_FEATURE_H_
#define SORVANTA_POS_POS_FEATURE_H_

#include "app/core/feature.h"
#include "pos/pos_controller.h"

namespace sorvanta {

// What the counter takes from other features (FeatureServices).
struct PosLinks {
  // The sale-complete view's print, which the application routes to the
  // print service.
  ReceiptPrinter printReceipt;
  // The methods the payment dialog offers, from the payment methods' list.
  PaymentMethodSource paymentMethods;
};

// Needs PosLinks.
Feature posFeature(const AppContext& app);

}  // namespace sorvanta

#endif  // SORVANTA_POS_POS_FEATURE_H_
