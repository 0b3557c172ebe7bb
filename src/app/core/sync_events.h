// The change events of the LAN server as the page controllers follow them,
// and the state of the link that carries them.
//
// SyncEventHub is the process-wide meeting point: the LAN client publishes
// every change event it receives and sets the link status; controllers
// subscribe through subscribeToSyncEvents(). Subscribing looks at the LAN
// mode at that moment: outside client mode it gives no subscription, so a
// controller started in standalone or server mode never hears an event.
//
// Single-threaded: publish, subscribe and cancel on the UI thread.
#ifndef SORVANTA_APP_CORE_SYNC_EVENTS_H_
#define SORVANTA_APP_CORE_SYNC_EVENTS_H_

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/core/qml_singleton.h"
#include "data/enums.h"
#include "lan/lan_event.h"

namespace sorvanta {

class SyncEventHub : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(LanLink)
  QML_SINGLETON
  // LanConnectionStatus as an integer (0 connected, 1 reconnecting,
  // 2 disconnected); starts disconnected.
  Q_PROPERTY(int status READ statusValue NOTIFY statusChanged)
  Q_PROPERTY(QString statusTextKey READ statusTextKey NOTIFY statusChanged)

 public:
  static SyncEventHub& instance();
  // QML's view of the hub (see qml_singleton.h).
  static SyncEventHub* create(QQmlEngine*, QJSEngine*) { return qmlSingletonInstance(&instance()); }

  // The LAN client: one change event received from the server.
  void publish(const LanEvent& event);

  LanConnectionStatus status() const { return status_; }
  // Setting the status it holds notifies nobody.
  void setStatus(LanConnectionStatus status);

  int statusValue() const { return static_cast<int>(status_); }
  // "lan.status_connected", "lan.status_reconnecting", "lan.status_disconnected".
  QString statusTextKey() const;

 signals:
  void eventReceived(const sorvanta::LanEvent& event);
  void statusChanged();

 private:
  LanConnectionStatus status_ = LanConnectionStatus::disconnected;
};

// A live subscription; destroying it (or cancel()) stops the callbacks at
// once.
class SyncSubscription {
 public:
  explicit SyncSubscription(QMetaObject::Connection connection)
      : connection_(connection) {}
  ~SyncSubscription() { cancel(); }
  SyncSubscription(const SyncSubscription&) = delete;
  SyncSubscription& operator=(const SyncSubscription&) = delete;

  void cancel() { QObject::disconnect(connection_); }

 private:
  QMetaObject::Connection connection_;
};

// Whether the current LAN configuration is client mode; the controllers
// read it once, in their start hook.
bool inLanClientMode();

// In client mode: runs `onEvent` for every event whose box name equals one
// of `boxes` exactly, until the subscription goes. Outside client mode:
// nullptr, nothing subscribed. `context` ends the subscription when it is
// destroyed, should the holder forget to.
std::unique_ptr<SyncSubscription> subscribeToSyncEvents(
    QObject* context, std::vector<std::string> boxes,
    std::function<void(const LanEvent&)> onEvent);

}  // namespace sorvanta

#endif  // SORVANTA_APP_CORE_SYNC_EVENTS_H_
