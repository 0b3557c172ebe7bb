// The features as the application runs them, and the routes of the shell.
//
// AppFeatures makes every feature the build registered with one context:
// the services the features take from each other (feature_links.cc) and
// the tables gathered from all of them (settings tabs, permission keys),
// filled once all are made. Features are kept in registration order: by
// their order, then by name. A set of features the shell cannot place
// (tableProblems) stops the start with a message naming every problem.
#ifndef SORVANTA_APP_APP_FEATURES_H_
#define SORVANTA_APP_APP_FEATURES_H_

#include <memory>
#include <string>
#include <vector>

#include "app/core/feature.h"
#include "app/shell_controller.h"
#include "app/startup_controller.h"

namespace sorvanta {

inline const QString kStartRoute = QStringLiteral("/");

// The boxes of the shell itself: the store and its staff, which the start
// and the sign-in read before any feature, and the notifications. The data
// layer opens, and the LAN server serves, these and the features' boxes.
const std::vector<std::string>& shellBoxes();

class AppFeatures {
 public:
  // `registry` must outlive the features' controllers.
  AppFeatures(SessionController* session, ControllerRegistry* registry,
              SharedDialogs* dialogs = nullptr);
  AppFeatures(const AppFeatures&) = delete;
  AppFeatures& operator=(const AppFeatures&) = delete;

  const AppContext& context() const { return context_; }
  const std::vector<Feature>& features() const { return features_; }
  const FeatureTables& tables() const { return *tables_; }
  // shellBoxes(), then the features' boxes.
  std::vector<std::string> boxes() const;

 private:
  FeatureServices services_;
  std::shared_ptr<FeatureTables> tables_;
  AppContext context_;
  std::vector<Feature> features_;
};

// The whole route table: the shell's own routes ("/" with the start-up
// decisions, "/home" with the main layout over the features' page table,
// "/server-setup") and those of `features`.
std::vector<RouteDescriptor> appRoutes(const AppFeatures& features, StartupSteps steps);

}  // namespace sorvanta

#endif  // SORVANTA_APP_APP_FEATURES_H_
