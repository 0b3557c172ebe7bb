#include "app/core/notification_center.h"

#include "app/core/ui_text.h"

namespace sorvanta {

NotificationCenter::NotificationCenter(QObject* parent) : QObject(parent) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &NotificationCenter::onTimer);
}

NotificationCenter& NotificationCenter::instance() {
  static NotificationCenter center;
  return center;
}

QColor NotificationCenter::colorOf(SnackType type) {
  return type == SnackType::error ? QColor(0xF4, 0x43, 0x36) : QColor(0x0A, 0x5A, 0xFF);
}

QString NotificationCenter::titleKeyOf(SnackType type) {
  switch (type) {
    case SnackType::error:
      return QStringLiteral("common.error");
    case SnackType::success:
      return QStringLiteral("common.success");
    case SnackType::info:
      return QStringLiteral("common.info");
  }
  return QStringLiteral("common.info");
}

void NotificationCenter::show(SnackType type, const QString& message, int seconds,
                              SnackPosition position) {
  queue_.push_back(Bar{uiText(titleKeyOf(type)), message, colorOf(type),
                       seconds < 0 ? 0 : seconds, position});
  if (phase_ == Phase::kIdle) {
    startNext();
  } else {
    emit changed();
  }
}

void NotificationCenter::notify(int type, const QString& message, int seconds,
                                int position) {
  const SnackType kind = type == Snack::Error     ? SnackType::error
                         : type == Snack::Success ? SnackType::success
                                                  : SnackType::info;
  show(kind, message, seconds,
       position == Snack::Top ? SnackPosition::top : SnackPosition::bottom);
}

void NotificationCenter::dismiss() {
  if (phase_ != Phase::kIn) return;
  phase_ = Phase::kOut;
  timer_.start(slideMs_);
  emit changed();
}

void NotificationCenter::setTiming(int slideMs, int msPerSecond) {
  slideMs_ = slideMs;
  msPerSecond_ = msPerSecond;
  emit changed();
}

void NotificationCenter::startNext() {
  if (queue_.empty()) {
    phase_ = Phase::kIdle;
    emit changed();
    return;
  }
  current_ = queue_.front();
  queue_.pop_front();
  phase_ = Phase::kIn;
  timer_.start(slideMs_ + current_.seconds * msPerSecond_);
  emit changed();
}

void NotificationCenter::onTimer() {
  if (phase_ == Phase::kIn) {
    phase_ = Phase::kOut;
    timer_.start(slideMs_);
    emit changed();
  } else {
    startNext();
  }
}

void showNotification(SnackType type, const QString& message, int seconds,
                      SnackPosition position) {
  NotificationCenter::instance().show(type, message, seconds, position);
}

}  // namespace sorvanta
