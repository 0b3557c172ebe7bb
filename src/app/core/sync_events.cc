#include "app/core/sync_events.h"

#include <algorithm>

#include "lan/lan_service.h"

namespace sorvanta {

SyncEventHub& SyncEventHub::instance() {
  static SyncEventHub hub;
  return hub;
}

void SyncEventHub::publish(const LanEvent& event) { emit eventReceived(event); }

void SyncEventHub::setStatus(LanConnectionStatus status) {
  if (status == status_) return;
  status_ = status;
  emit statusChanged();
}

QString SyncEventHub::statusTextKey() const {
  return QStringLiteral("lan.status_") + QString::fromUtf8(enumName(status_));
}

bool inLanClientMode() { return LanService::mode() == LanMode::client; }

std::unique_ptr<SyncSubscription> subscribeToSyncEvents(
    QObject* context, std::vector<std::string> boxes,
    std::function<void(const LanEvent&)> onEvent) {
  if (!inLanClientMode()) return nullptr;
  auto connection = QObject::connect(
      &SyncEventHub::instance(), &SyncEventHub::eventReceived, context,
      [boxes = std::move(boxes), onEvent = std::move(onEvent)](const LanEvent& event) {
        if (std::find(boxes.begin(), boxes.end(), event.box) != boxes.end()) onEvent(event);
      });
  return std::make_unique<SyncSubscription>(connection);
}

}  // namespace sorvanta
