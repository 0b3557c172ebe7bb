#include "app/core/debounce.h"

namespace sorvanta {

QtDebounceTimer::QtDebounceTimer() {
  timer_.setSingleShot(true);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    if (fire_) fire_();
  });
}

void QtDebounceTimer::restart(int ms, std::function<void()> fire) {
  fire_ = std::move(fire);
  timer_.start(ms);
}

Debouncer::Debouncer(std::function<void(const QString&)> callback,
                     std::unique_ptr<DebounceTimer> timer, QObject* parent)
    : QObject(parent),
      callback_(std::move(callback)),
      timer_(timer ? std::move(timer) : std::make_unique<QtDebounceTimer>()) {}

void Debouncer::changed(const QString& text) {
  latest_ = text;
  timer_->restart(kDelayMs, [this] { callback_(latest_); });
}

}  // namespace sorvanta
