// Qt Quick tests of the workbook menus and dialog, in a real QML engine with
// the application's singletons, style and fonts, in English.
#include <QGuiApplication>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include "ui/qml_engine.h"
#include "ui/quick_test_app.h"

Q_IMPORT_QML_PLUGIN(Sorvanta_CorePlugin)
Q_IMPORT_QML_PLUGIN(Sorvanta_UiPlugin)
Q_IMPORT_QML_PLUGIN(Sorvanta_SpreadsheetsPlugin)

namespace sorvanta {

class Setup : public QObject {
  Q_OBJECT

 public slots:
  void applicationAvailable() { testing::prepareQuickTestApp(this); }
  void qmlEngineAvailable(QQmlEngine* engine) { prepareEngine(*engine); }
};

}  // namespace sorvanta

QUICK_TEST_MAIN_WITH_SETUP(workbook_menus, sorvanta::Setup)

#include "quick_test_main.moc"
