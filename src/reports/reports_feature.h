// The dashboard and the reports as the application shows them: the
// dashboard's controller (registered when the main layout opens), page 0
// (the dashboard, which shows "coming soon" until its page is built) and
// page 9 (the reports, still to come), the boxes the figures read, and the
// keys of reports.
#ifndef SORVANTA_REPORTS_REPORTS_FEATURE_H_
#define SORVANTA_REPORTS_REPORTS_FEATURE_H_

#include "app/core/feature.h"

namespace sorvanta {

Feature reportsFeature(const AppContext& app);

}  // namespace sorvanta

#endif  // SORVANTA_REPORTS_REPORTS_FEATURE_H_
