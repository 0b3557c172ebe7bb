#include "app/app_routes.h"

#include <QtQml/qqmlextensionplugin.h>

#include "app/shell_qml.h"

// The setup wizard's module, wherever the route table is used.
Q_IMPORT_QML_PLUGIN(Sorvanta_SetupPlugin)

namespace sorvanta {
namespace {

QUrl page(const char* file) {
  return QUrl(QStringLiteral("qrc:/Sorvanta/App/") + QLatin1String(file));
}

}  // namespace

const QHash<QString, QUrl>& appRoutes() {
  static const QHash<QString, QUrl> routes = [] {
    // Pages that are not built yet show PlaceholderPage.qml.
    QHash<QString, QUrl> table{
        {QStringLiteral("/"), page("PlaceholderPage.qml")},
        {QStringLiteral("/server-setup"),
         QUrl(QStringLiteral("qrc:/Sorvanta/Shell/LanSetupPage.qml"))},
        {QStringLiteral("/setup"), QUrl(QStringLiteral("qrc:/Sorvanta/Setup/SetupWizardPage.qml"))},
        {QStringLiteral("/login"), page("PlaceholderPage.qml")},
        {QStringLiteral("/home"), page("PlaceholderPage.qml")},
    };
    table.insert(shellRoutes());
    return table;
  }();
  return routes;
}

}  // namespace sorvanta
