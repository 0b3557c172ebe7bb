// The yes-or-no question behind showConfirmDialog. The service holds the
// open requests (the newest is the one on screen); the QML ConfirmDialog
// draws the top one and answers it with confirm(), cancel() or dismiss().
//
// Single-threaded.
#ifndef SORVANTA_APP_CORE_CONFIRM_DIALOG_SERVICE_H_
#define SORVANTA_APP_CORE_CONFIRM_DIALOG_SERVICE_H_

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <optional>
#include <vector>

#include "app/core/qml_singleton.h"

namespace sorvanta {

struct ConfirmRequest {
  QString title;
  QString message;
  QString confirmLabel;
  QString icon;                               // an icon-font glyph, or empty
  QColor color = QColor(0x0A, 0x5A, 0xFF);    // title, icon and confirm button
};

class ConfirmDialogService : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(ConfirmDialogs)
  QML_SINGLETON
  Q_PROPERTY(bool open READ open NOTIFY changed)
  Q_PROPERTY(int requestId READ requestId NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString message READ message NOTIFY changed)
  Q_PROPERTY(QString confirmLabel READ confirmLabel NOTIFY changed)
  Q_PROPERTY(QString icon READ icon NOTIFY changed)
  Q_PROPERTY(QColor color READ color NOTIFY changed)

 public:
  explicit ConfirmDialogService(QObject* parent = nullptr);

  static ConfirmDialogService& instance();
  // QML's view of the service (see qml_singleton.h).
  static ConfirmDialogService* create(QQmlEngine*, QJSEngine*) { return qmlSingletonInstance(&instance()); }

  // Opens the dialog and completes once it closes: true for the confirm
  // button, false for Cancel, no value when it was closed any other way.
  QCoro::Task<std::optional<bool>> ask(ConfirmRequest request);

  // The answers, for the request `id` on screen; a stale id is ignored.
  Q_INVOKABLE void confirm(int id);
  Q_INVOKABLE void cancel(int id);
  Q_INVOKABLE void dismiss(int id);

  bool open() const { return !open_.empty(); }
  int requestId() const { return open() ? open_.back().id : 0; }
  QString title() const { return open() ? open_.back().request.title : QString(); }
  QString message() const { return open() ? open_.back().request.message : QString(); }
  QString confirmLabel() const {
    return open() ? open_.back().request.confirmLabel : QString();
  }
  QString icon() const { return open() ? open_.back().request.icon : QString(); }
  QColor color() const { return open() ? open_.back().request.color : QColor(); }

 signals:
  void changed();
  // `answer`: 1 confirmed, 0 cancelled, -1 dismissed.
  void closed(int id, int answer);

 private:
  struct Open {
    int id;
    ConfirmRequest request;
  };
  void close(int id, int answer);

  std::vector<Open> open_;
  int nextId_ = 1;
};

// Asks the question on the application's window. Callers act only on a
// result that is exactly true.
QCoro::Task<std::optional<bool>> showConfirmDialog(
    const QString& title, const QString& message, const QString& confirmLabel,
    const QString& icon = {}, const QColor& color = QColor(0x0A, 0x5A, 0xFF));

}  // namespace sorvanta

#endif  // SORVANTA_APP_CORE_CONFIRM_DIALOG_SERVICE_H_
