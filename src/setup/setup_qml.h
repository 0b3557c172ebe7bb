// SetupPages (import Sorvanta.Setup): what the setup pages' QML asks of C++
// beyond their controller. Stateless; the engine makes it.
#ifndef SORVANTA_SETUP_SETUP_QML_H_
#define SORVANTA_SETUP_SETUP_QML_H_

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace sorvanta {

class SetupPages : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  // The flag image URL of a country code, or "" when none ships.
  Q_INVOKABLE QString flagSource(const QString& code) const;
};

}  // namespace sorvanta

#endif  // SORVANTA_SETUP_SETUP_QML_H_
