// ConfirmProbe (import Sorvanta.TestProbes): asks a question through
// showConfirmDialog and keeps the answer as text for the Qt Quick tests.
#ifndef SORVANTA_TESTS_UI_CONFIRM_PROBE_H_
#define SORVANTA_TESTS_UI_CONFIRM_PROBE_H_

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>
#include <optional>

#include "app/core/confirm_dialog_service.h"

namespace sorvanta {

// Asks a question through showConfirmDialog and keeps the answer as text:
// "true", "false", "none", or "" while the dialog is open.
class ConfirmProbe : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString result READ result NOTIFY resultChanged)

 public:
  QString result() const { return result_; }

  Q_INVOKABLE void ask(const QString& title, const QString& icon) {
    result_.clear();
    emit resultChanged();
    run(title, icon);
  }

 signals:
  void resultChanged();

 private:
  QCoro::Task<void> run(QString title, QString icon) {
    const std::optional<bool> answer =
        co_await showConfirmDialog(title, QStringLiteral("Are you sure?"),
                                   QStringLiteral("Logout"), icon);
    result_ = !answer ? QStringLiteral("none") : (*answer ? QStringLiteral("true")
                                                           : QStringLiteral("false"));
    emit resultChanged();
  }

  QString result_;
};

}  // namespace sorvanta

#endif  // SORVANTA_TESTS_UI_CONFIRM_PROBE_H_
