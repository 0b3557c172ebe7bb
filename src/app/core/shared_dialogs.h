// SharedDialogs: opens, by name, a dialog that a feature publishes for the
// pages of other features. A page may not import another feature's QML
// module, so it asks for the dialog by its name ("openShift") here; the
// main layout, which knows every feature's published dialogs (the
// descriptors' `dialogs`), builds the dialog with the controller it needs
// and shows it. A page also asks here for another page of the main layout
// by its index (the dashboard's quick actions).
//
// Asking while no main layout is shown, or for a name no feature publishes,
// shows nothing. Once a dialog it showed has closed, the layout says so
// (closed), so that a page can act on what the dialog did (the customer
// picker lists the customer just created). Single-threaded.
#ifndef SORVANTA_APP_CORE_SHARED_DIALOGS_H_
#define SORVANTA_APP_CORE_SHARED_DIALOGS_H_

#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include "app/core/qml_singleton.h"

namespace sorvanta {

class SharedDialogs : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  explicit SharedDialogs(QObject* parent = nullptr);

  // The process's instance, which QML sees as SharedDialogs.
  static SharedDialogs& instance();
  static SharedDialogs* create(QQmlEngine*, QJSEngine*) { return qmlSingletonInstance(&instance()); }

  // Asks for the dialog published under `name`; returns at once.
  //   SharedDialogs.open("openShift")
  Q_INVOKABLE void open(const QString& name);
  // The layout: the dialog published under `name` has closed.
  Q_INVOKABLE void reportClosed(const QString& name);

  // Asks the main layout to show page `index` (a PageDescriptor's index);
  // returns at once.
  Q_INVOKABLE void showPage(int index);

 signals:
  void openRequested(const QString& name);
  void pageRequested(int index);
  void closed(const QString& name);
};

}  // namespace sorvanta

#endif  // SORVANTA_APP_CORE_SHARED_DIALOGS_H_
