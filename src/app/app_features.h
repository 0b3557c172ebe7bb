// The composition root's list of features and the routes of the shell
// itself. Adding a feature folder adds one line to appFeatures() and
// nothing else here.
#ifndef SORVANTA_APP_APP_FEATURES_H_
#define SORVANTA_APP_APP_FEATURES_H_

#include <vector>

#include "app/core/feature.h"
#include "app/shell_controller.h"
#include "app/startup_controller.h"

namespace sorvanta {

inline const QString kStartRoute = QStringLiteral("/");

// Every feature of the application, in the order their controllers are
// registered when the main layout opens.
std::vector<Feature> appFeatures(const AppContext& app);

// The whole route table: the shell's own routes ("/" with the start-up
// decisions, "/home" with the main layout over `table`, "/server-setup")
// and those of `features`.
std::vector<RouteDescriptor> appRoutes(const AppContext& app, const std::vector<Feature>& features,
                                       StartupSteps steps, DashboardSource dashboard = {});

}  // namespace sorvanta

#endif  // SORVANTA_APP_APP_FEATURES_H_
