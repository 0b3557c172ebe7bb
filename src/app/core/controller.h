// A controller holds the observable state of one page (or of the whole
// process) and lives in the ControllerRegistry. The registry runs onStart()
// once, when the controller is registered, and onStop() once, when the route
// the controller belongs to is removed; permanent controllers never stop.
#ifndef SORVANTA_APP_CORE_CONTROLLER_H_
#define SORVANTA_APP_CORE_CONTROLLER_H_

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

namespace sorvanta {

class Controller : public QObject {
  Q_OBJECT
  QML_ANONYMOUS

 public:
  using QObject::QObject;

  // Runs once, right after registration, before the registering call returns.
  virtual void onStart() {}

  // Runs once, when the owning route is removed; cancels subscriptions and
  // releases what the controller made. The registry deletes the controller
  // afterwards, so nothing may be scheduled on it.
  virtual void onStop() {}
};

}  // namespace sorvanta

#endif  // SORVANTA_APP_CORE_CONTROLLER_H_
