// The route table: each named route and the QML page it builds. The five
// names are the whole table; "/" is the start route.
#ifndef SORVANTA_APP_APP_ROUTES_H_
#define SORVANTA_APP_APP_ROUTES_H_

#include <QHash>
#include <QString>
#include <QUrl>

namespace sorvanta {

inline const QString kStartRoute = QStringLiteral("/");

// Built once per process.
const QHash<QString, QUrl>& appRoutes();

}  // namespace sorvanta

#endif  // SORVANTA_APP_APP_ROUTES_H_
