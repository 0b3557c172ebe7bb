// The names under which the log lines of a controller or a form name their
// operation, taken from the object's own class so that no line spells a
// class name by hand: operationName(this, "load") of a
// sorvanta::DiscountsController gives "DiscountsController.load()". Where
// the object may be gone when the line is written (after a wait), name the
// class by its static meta-object instead.
#ifndef SORVANTA_APP_CORE_LOG_NAME_H_
#define SORVANTA_APP_CORE_LOG_NAME_H_

#include <QMetaObject>
#include <QObject>
#include <QString>

namespace sorvanta {

// The class name without its namespace ("DiscountsController"); "?" for
// no object.
QString className(const QMetaObject& meta);
QString className(const QObject* object);

// "<class name>.<operation>()"; an operation that holds its own
// parentheses ("loadAll(sales)") gets none added.
QString operationName(const QMetaObject& meta, const char* operation);
QString operationName(const QObject* object, const char* operation);

}  // namespace sorvanta

#endif  // SORVANTA_APP_CORE_LOG_NAME_H_
