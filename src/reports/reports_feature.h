// The dashboard and the reports as the application shows them: their
// controllers (registered when the main layout opens), page 0 (the
// dashboard, the first page of every role but cashier) and page 9 (the
// reports, for "reports.view"), the boxes the figures read, and the keys of
// reports.
#ifndef SORVANTA_REPORTS_REPORTS_FEATURE_H_
#define SORVANTA_REPORTS_REPORTS_FEATURE_H_

#include "app/core/feature.h"

namespace sorvanta {

Feature reportsFeature(const AppContext& app);

}  // namespace sorvanta

#endif  // SORVANTA_REPORTS_REPORTS_FEATURE_H_
