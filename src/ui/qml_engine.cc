#include "ui/qml_engine.h"

#include <QQmlEngine>

#include "ui/round_image_provider.h"

namespace sorvanta {

void prepareEngine(QQmlEngine& engine) {
  engine.addImportPath(QStringLiteral("qrc:/"));
  engine.addImageProvider(QStringLiteral("round"), new RoundImageProvider);
}

}  // namespace sorvanta
