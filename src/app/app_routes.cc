#include "app/app_routes.h"

#include "app/shell_qml.h"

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
        {QStringLiteral("/server-setup"), page("PlaceholderPage.qml")},
        {QStringLiteral("/setup"), page("PlaceholderPage.qml")},
        {QStringLiteral("/login"), page("PlaceholderPage.qml")},
        {QStringLiteral("/home"), page("PlaceholderPage.qml")},
    };
    table.insert(shellRoutes());
    return table;
  }();
  return routes;
}

}  // namespace sorvanta
