// The snackbar queue behind showNotification: one bar on screen at a time,
// the others waiting in call order. The bar's life is timed here, not in
// QML: it slides in (slideMs), stays for its seconds, slides out (slideMs),
// and only then does the next one start. QML only draws current().
//
// Single-threaded.
#ifndef SORVANTA_APP_CORE_NOTIFICATION_CENTER_H_
#define SORVANTA_APP_CORE_NOTIFICATION_CENTER_H_

#include <QColor>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQmlIntegration/qqmlintegration.h>

#include <deque>

#include "app/core/qml_singleton.h"
#include "data/enums.h"

namespace sorvanta {

enum class SnackPosition { top, bottom };

// The kinds and positions as QML sees them (Snack.Error, Snack.Top); the
// values follow SnackType and SnackPosition.
class Snack : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Snack holds enums only")

 public:
  enum Type { Error, Success, Info };
  Q_ENUM(Type)
  enum Position { Top, Bottom };
  Q_ENUM(Position)
};

class NotificationCenter : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(Notifications)
  QML_SINGLETON
  // A bar is on its way in or on screen (false while it slides out).
  Q_PROPERTY(bool showing READ showing NOTIFY changed)
  // A bar is in any phase, sliding out included.
  Q_PROPERTY(bool active READ active NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString message READ message NOTIFY changed)
  Q_PROPERTY(QColor color READ color NOTIFY changed)
  Q_PROPERTY(bool atTop READ atTop NOTIFY changed)
  Q_PROPERTY(int slideMs READ slideMs NOTIFY changed)
  Q_PROPERTY(int waiting READ waiting NOTIFY changed)

 public:
  explicit NotificationCenter(QObject* parent = nullptr);

  // The process-wide queue.
  static NotificationCenter& instance();
  // QML's view of the queue (see qml_singleton.h).
  static NotificationCenter* create(QQmlEngine*, QJSEngine*) { return qmlSingletonInstance(&instance()); }

  // Queues a bar: the title follows from the kind ("common.error",
  // "common.success", "common.info" in the interface language), `message`
  // is shown as given. Returns at once.
  void show(SnackType type, const QString& message, int seconds = 3,
            SnackPosition position = SnackPosition::bottom);
  // The same, for QML (Snack.Type and Snack.Position values).
  Q_INVOKABLE void notify(int type, const QString& message, int seconds = 3,
                          int position = Snack::Bottom);

  // The user swiped the bar away: it slides out now.
  Q_INVOKABLE void dismiss();

  // Test hook: the slide time and the length of one second, in ms.
  Q_INVOKABLE void setTiming(int slideMs, int msPerSecond);

  bool showing() const { return phase_ == Phase::kIn; }
  bool active() const { return phase_ != Phase::kIdle; }
  QString title() const { return current_.title; }
  QString message() const { return current_.message; }
  QColor color() const { return current_.color; }
  bool atTop() const { return current_.position == SnackPosition::top; }
  int slideMs() const { return slideMs_; }
  int waiting() const { return static_cast<int>(queue_.size()); }

  static QColor colorOf(SnackType type);
  static QString titleKeyOf(SnackType type);

 signals:
  void changed();

 private:
  enum class Phase { kIdle, kIn, kOut };
  struct Bar {
    QString title;
    QString message;
    QColor color;
    int seconds = 3;
    SnackPosition position = SnackPosition::bottom;
  };

  void startNext();
  void onTimer();

  std::deque<Bar> queue_;
  Bar current_;
  Phase phase_ = Phase::kIdle;
  QTimer timer_;
  int slideMs_ = 1000;
  int msPerSecond_ = 1000;
};

// The operation every page uses to report an outcome.
void showNotification(SnackType type, const QString& message, int seconds = 3,
                      SnackPosition position = SnackPosition::bottom);

}  // namespace sorvanta

#endif  // SORVANTA_APP_CORE_NOTIFICATION_CENTER_H_
