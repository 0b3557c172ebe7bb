#include "printing/discovery/waker.h"

#include <QCoroSignal>
#include <QCoroTimer>

namespace sorvanta::discovery {

Waker::Waker() {
  deadline_.setSingleShot(true);
  deadline_.setTimerType(Qt::PreciseTimer);
  connect(&deadline_, &QTimer::timeout, this, &Waker::woke);
}

QCoro::Task<void> Waker::next() { co_await qCoro(this, &Waker::woke); }

QCoro::Task<void> pause(std::chrono::milliseconds ms) {
  QTimer timer;
  timer.setSingleShot(true);
  timer.setTimerType(Qt::PreciseTimer);
  timer.start(ms);
  co_await timer;
}

}  // namespace sorvanta::discovery
