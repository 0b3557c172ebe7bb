#include "app/core/log_name.h"

#include <cstring>

namespace sorvanta {

QString className(const QMetaObject& meta) {
  const QString qualified = QString::fromLatin1(meta.className());
  const qsizetype colon = qualified.lastIndexOf(QLatin1Char(':'));
  return colon < 0 ? qualified : qualified.mid(colon + 1);
}

QString className(const QObject* object) {
  return object ? className(*object->metaObject()) : QStringLiteral("?");
}

QString operationName(const QMetaObject& meta, const char* operation) {
  QString name = className(meta) + QLatin1Char('.') + QLatin1String(operation);
  if (!std::strchr(operation, '(')) name += QStringLiteral("()");
  return name;
}

QString operationName(const QObject* object, const char* operation) {
  if (!object) return QStringLiteral("?.") + QLatin1String(operation);
  return operationName(*object->metaObject(), operation);
}

}  // namespace sorvanta
