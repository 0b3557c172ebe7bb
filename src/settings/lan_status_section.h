// LanStatusSection: what the Network tab shows of this PC's LAN role. The
// mode, the server's port and the server's address are read once, when the
// section is made (the tab is built); only the client's link status follows
// its changes. reconfigure() opens the LAN setup page on top of the current
// page, unless it is the current page already.
//
// Made by the tab's QML; single-threaded.
#ifndef SORVANTA_SETTINGS_LAN_STATUS_SECTION_H_
#define SORVANTA_SETTINGS_LAN_STATUS_SECTION_H_

#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

#include "lan/lan_config.h"

namespace sorvanta {

class Router;
class SyncEventHub;

class LanStatusSection : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // "lan.mode_standalone", "lan.mode_server" or "lan.mode_client".
  Q_PROPERTY(QString modeKey READ modeKey CONSTANT)
  // In server mode with a configuration: "lan.server_running" with its
  // port, in the interface language; else "".
  Q_PROPERTY(QString serverRunningText READ serverRunningText CONSTANT)
  // Client mode: the status row is shown.
  Q_PROPERTY(bool showsStatus READ showsStatus CONSTANT)
  // LanConnectionStatus (0 connected, 1 reconnecting, 2 disconnected) and
  // its text key, live.
  Q_PROPERTY(int status READ status NOTIFY statusChanged)
  Q_PROPERTY(QString statusTextKey READ statusTextKey NOTIFY statusChanged)
  // Client mode with a configuration: "(192.168.0.2:8080)"; else "".
  Q_PROPERTY(QString serverAddress READ serverAddress CONSTANT)

 public:
  // The configuration in force (LanService) and the application's link.
  explicit LanStatusSection(QObject* parent = nullptr);
  // `config` none counts as standalone; `link` must outlive the section.
  LanStatusSection(std::optional<LanConfig> config, SyncEventHub* link,
                   QObject* parent = nullptr);

  QString modeKey() const;
  QString serverRunningText() const;
  bool showsStatus() const;
  int status() const;
  QString statusTextKey() const;
  QString serverAddress() const;

  // Pushes "/server-setup" on `router` (the application's when null) unless
  // it is the current route; true when it was pushed.
  bool reconfigure(Router* router);
  Q_INVOKABLE void reconfigure() { reconfigure(nullptr); }

 signals:
  void statusChanged();

 private:
  std::optional<LanConfig> config_;
  SyncEventHub* link_;
};

}  // namespace sorvanta

#endif  // SORVANTA_SETTINGS_LAN_STATUS_SECTION_H_
