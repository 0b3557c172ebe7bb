// AboutInfo: what the General tab's about card says of the system: its
// version, its name and the support e-mail address, which the build sets
// (SORVANTA_SUPPORT_EMAIL).
#ifndef SORVANTA_SETTINGS_ABOUT_INFO_H_
#define SORVANTA_SETTINGS_ABOUT_INFO_H_

#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

namespace sorvanta {

class AboutInfo : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString version READ version CONSTANT)
  Q_PROPERTY(QString systemName READ systemName CONSTANT)
  Q_PROPERTY(QString supportEmail READ supportEmail CONSTANT)

 public:
  using QObject::QObject;

  static QString version();       // "v1.0.0"
  static QString systemName();    // "Sorvanta"
  static QString supportEmail();
};

}  // namespace sorvanta

#endif  // SORVANTA_SETTINGS_ABOUT_INFO_H_
