#include "app/core/qml_singleton.h"

#include <QJSEngine>

namespace sorvanta {

void keepOwnedByCpp(QObject* object) {
  QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
}

}  // namespace sorvanta
