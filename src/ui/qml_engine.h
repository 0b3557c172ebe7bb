// What every QML engine of the application needs beyond its modules: the
// image provider "round" and the resource import path of the static QML
// modules. The singletons come with the modules themselves.
#ifndef SORVANTA_UI_QML_ENGINE_H_
#define SORVANTA_UI_QML_ENGINE_H_

class QQmlEngine;

namespace sorvanta {

void prepareEngine(QQmlEngine& engine);

}  // namespace sorvanta

#endif  // SORVANTA_UI_QML_ENGINE_H_
