// What the shell's and the staff pages' QML reach in C++: the singleton
// ShellPages (import Sorvanta.Core), which registers a page's controller
// when the page is built (so it belongs to the page's route) and hands it
// over, and LanLink, the LAN client's link status.
//
// Controllers stay owned by the controller registry; QML never takes them.
#ifndef SORVANTA_APP_SHELL_QML_H_
#define SORVANTA_APP_SHELL_QML_H_

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

namespace sorvanta {

class ShellPages : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // The splash page: registers the start-up controller unless one is.
  Q_INVOKABLE void ensureStartup();
  // The sign-in page's controller, registered on first need.
  Q_INVOKABLE QObject* login();
  // The main layout's controller, registered on first need (its start hook
  // registers the feature controllers).
  Q_INVOKABLE QObject* shell();
  // The staff page's controller, registered by the shell; null before.
  Q_INVOKABLE QObject* staff();

  // The role line rule: first character upper-cased, the rest lower-cased.
  Q_INVOKABLE QString capitalize(const QString& text) const;
};

// Registers ShellPages and LanLink in "Sorvanta.Core". Call before the
// engine loads any QML.
void registerShellQml();

// The routes whose pages this module builds: "/", "/login" and "/home".
QHash<QString, QUrl> shellRoutes();

}  // namespace sorvanta

#endif  // SORVANTA_APP_SHELL_QML_H_
