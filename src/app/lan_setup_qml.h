// LanSetupPages (import Sorvanta.Shell): registers the LAN setup page's
// controller when the page is built, so that it belongs to the route
// "/server-setup", and hands it to the page. The registry keeps it.
#ifndef SORVANTA_APP_LAN_SETUP_QML_H_
#define SORVANTA_APP_LAN_SETUP_QML_H_

#include <QObject>
#include <QtQml/qqml.h>

namespace sorvanta {

class LanSetupPages : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  // The page's controller, registered on first need.
  Q_INVOKABLE QObject* controller();
};

}  // namespace sorvanta

#endif  // SORVANTA_APP_LAN_SETUP_QML_H_
