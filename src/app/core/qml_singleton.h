// The one instance of a C++ singleton, handed to QML. A class marked
// QML_SINGLETON gives QML the instance the composition root made, through
//
//   static T* create(QQmlEngine*, QJSEngine*) { return qmlSingletonInstance(instance()); }
//
// and C++ keeps owning it: no engine ever deletes it, so tests may run one
// engine after another over the same instance.
#ifndef SORVANTA_APP_CORE_QML_SINGLETON_H_
#define SORVANTA_APP_CORE_QML_SINGLETON_H_

#include <QObject>

class QQmlEngine;
class QJSEngine;

namespace sorvanta {

// Marks `object` as owned by C++ for every QML engine. Defined in the
// core's QML module: only code that runs QML calls it.
void keepOwnedByCpp(QObject* object);

template <class T>
T* qmlSingletonInstance(T* one) {
  if (one) keepOwnedByCpp(one);
  return one;
}

}  // namespace sorvanta

#endif  // SORVANTA_APP_CORE_QML_SINGLETON_H_
