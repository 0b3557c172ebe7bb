// Waker: lets a coroutine wait, within a time limit, until something it
// watches has changed. Whatever may change it calls wake() (or a signal is
// connected to wake()); the coroutine looks again after every wake:
//
//   waker.start(limit);
//   while (!done()) {
//     if (waker.expired()) break;
//     co_await waker.next();
//   }
//
// One thread, one event loop: a wake can only come while the coroutine
// waits, so none is lost between two looks; the coroutine resumes from the
// event loop, never inside the call that woke it. The loop is spelled out at each
// wait rather than taking the condition as an argument: gcc 12 destroys a
// temporary made inside a co_await expression twice.
#ifndef SORVANTA_PRINTING_DISCOVERY_WAKER_H_
#define SORVANTA_PRINTING_DISCOVERY_WAKER_H_

#include <QObject>
#include <QTimer>

#include <QCoroTask>
#include <chrono>

namespace sorvanta::discovery {

class Waker : public QObject {
  Q_OBJECT

 public:
  Waker();

  // Starts (or restarts) the time limit.
  void start(std::chrono::milliseconds limit) { deadline_.start(limit); }
  // True once the time limit has passed (or was never started).
  bool expired() const { return !deadline_.isActive(); }
  // Completes at the next wake or when the time limit passes.
  QCoro::Task<void> next();

 public slots:
  void wake() { emit woke(); }

 signals:
  void woke();

 private:
  QTimer deadline_;
};

// Waits `ms` on a precise timer: never less.
QCoro::Task<void> pause(std::chrono::milliseconds ms);

}  // namespace sorvanta::discovery

#endif  // SORVANTA_PRINTING_DISCOVERY_WAKER_H_
