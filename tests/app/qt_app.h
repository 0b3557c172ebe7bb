// One QCoreApplication for a GoogleTest program whose tests need an event
// loop (timers, coroutines) or application-wide settings.
#ifndef SORVANTA_TESTS_APP_QT_APP_H_
#define SORVANTA_TESTS_APP_QT_APP_H_

#include <QCoreApplication>
#include <QString>

#include <ostream>

// Readable QString values in GoogleTest failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace sorvanta::testing {

inline QCoreApplication& qtApp() {
  static int argc = 1;
  static char name[] = "sorvanta_test";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = [] {
    auto* a = new QCoreApplication(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("SorvantaTest"));
    QCoreApplication::setApplicationName(QStringLiteral("SorvantaTest"));
    return a;
  }();
  return *app;
}

}  // namespace sorvanta::testing

#endif  // SORVANTA_TESTS_APP_QT_APP_H_
