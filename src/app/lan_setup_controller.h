// LanSetupController: the LAN setup page (route "/server-setup"). The user
// picks this PC's role (standalone, server or client); a client gives the
// server's address, port and LAN key and may test them or look for servers
// on the local networks; a server gives the port it listens on and shows
// its LAN key, which every client must be given. Saving applies the role
// at once and starts the application again from "/".
//
// The LAN key is a secret: it is never logged. A server's key is shown on
// this page so that it can be typed on the clients; a server that has none
// yet gets a new one when server mode is chosen. A client's typed key goes
// with its test and its save; a server that answers but refuses the key is
// told apart ("lan.key_refused") from one that cannot be reached.
//
// Nothing is stored until save() applies the configuration. Opened on top
// of another page (the network settings' "Reconfigure"), the page offers a
// way back to it, and a save that would apply the configuration it opened
// with only goes back: the role in force keeps running and nobody is
// signed out. The controller belongs to the route "/server-setup"; work
// that finishes after the page has gone changes nothing.
#ifndef SORVANTA_APP_LAN_SETUP_CONTROLLER_H_
#define SORVANTA_APP_LAN_SETUP_CONTROLLER_H_

#include <QString>
#include <QStringList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <functional>
#include <optional>
#include <string>

#include "app/core/controller.h"
#include "lan/lan_client.h"
#include "lan/lan_config.h"

namespace sorvanta {

// What the page does outside itself; each empty one falls back to the
// application's: LanService::config, LanRole::probeConnection with the
// typed key, LanRole::apply, the router (its replaceAll, whether the page
// was pushed on another, its back), generateLanKey, and a scan of the
// networks of this PC's own addresses.
struct LanSetupActions {
  std::function<std::optional<LanConfig>()> currentConfig;
  // Pings the server: answered, refused the key, or unreachable.
  std::function<QCoro::Task<LanProbe>(std::string host, int port, std::string key)> probe;
  std::function<QCoro::Task<void>(LanConfig config)> apply;
  std::function<void(QString route)> replaceRoutes;
  // Whether the page was opened on top of another, which back() shows.
  std::function<bool()> openedOnTop;
  std::function<void()> back;
  std::function<std::string()> newKey;
  std::function<QStringList()> localAddresses;
  // The scan itself; by default scanSubnets over localAddresses().
  std::function<QCoro::Task<QStringList>(int port)> scanSubnets;
};

class LanSetupController : public sorvanta::Controller {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("registered by the route /server-setup")
  // LanMode as an integer: 0 standalone, 1 server, 2 client.
  Q_PROPERTY(int mode READ modeValue NOTIFY modeChanged)
  Q_PROPERTY(bool saving READ saving NOTIFY busyChanged)
  Q_PROPERTY(bool testing READ testing NOTIFY busyChanged)
  Q_PROPERTY(bool scanning READ scanning NOTIFY busyChanged)
  Q_PROPERTY(QString serverIp READ serverIp WRITE setServerIp NOTIFY fieldsChanged)
  Q_PROPERTY(QString port READ port WRITE setPort NOTIFY fieldsChanged)
  // The key a client types (client mode).
  Q_PROPERTY(QString lanKey READ lanKey WRITE setLanKey NOTIFY fieldsChanged)
  // The key this PC serves with, in groups of four for reading (server mode).
  Q_PROPERTY(QString serverKeyText READ serverKeyText NOTIFY fieldsChanged)
  Q_PROPERTY(QString serverIpError READ serverIpError NOTIFY errorsChanged)
  Q_PROPERTY(QString portError READ portError NOTIFY errorsChanged)
  Q_PROPERTY(QString lanKeyError READ lanKeyError NOTIFY errorsChanged)
  // Hosts of the last scan to pick from (two or more), else empty.
  Q_PROPERTY(QStringList scanChoices READ scanChoices NOTIFY scanChoicesChanged)
  // The page was opened on top of another and may go back to it (asked of
  // the router when read: the page's route is pushed once its controller
  // has started).
  Q_PROPERTY(bool canGoBack READ canGoBack CONSTANT)

 public:
  explicit LanSetupController(LanSetupActions actions = {}, QObject* parent = nullptr);

  // Loads the configuration in force (loadCurrent).
  void onStart() override;
  // Releases the text fields; later results are dropped.
  void onStop() override;

  // The mode, address, port and key of the configuration in force; without
  // one the fields keep their start values (standalone, "", "8080", "").
  void loadCurrent();

  LanMode mode() const { return mode_; }
  int modeValue() const { return static_cast<int>(mode_); }
  bool saving() const { return saving_; }
  bool testing() const { return testing_; }
  bool scanning() const { return scanning_; }
  const QString& serverIp() const { return serverIp_; }
  const QString& port() const { return port_; }
  const QString& lanKey() const { return lanKey_; }
  const std::string& serverKey() const { return serverKey_; }
  QString serverKeyText() const;
  QString serverIpError() const;
  QString portError() const;
  QString lanKeyError() const;
  // The translation keys behind the three messages, in that order.
  QStringList errorKeys() const;
  const QStringList& scanChoices() const { return scanChoices_; }
  bool canGoBack() const;

  void setServerIp(const QString& text);
  void setPort(const QString& text);
  void setLanKey(const QString& text);

  // The fields keep their texts. Server mode without a key of its own
  // gets a new one to show.
  Q_INVOKABLE void selectMode(int mode);
  void selectMode(LanMode mode);

  // A host picked from scanChoices() fills the address; an empty text (the
  // dialog cancelled) leaves it. The choices are cleared either way.
  Q_INVOKABLE void chooseScannedHost(const QString& host);

  // The page's actions; each reports its outcome with a notification at
  // the top of the window. A save of the configuration the page opened
  // with, on a page that can go back, goes back and applies nothing.
  QCoro::Task<void> save();
  QCoro::Task<void> test();
  QCoro::Task<void> scan();
  Q_INVOKABLE void requestSave() { save(); }
  Q_INVOKABLE void requestTest() { test(); }
  Q_INVOKABLE void requestScan() { scan(); }
  // Puts the server's key on the clipboard.
  Q_INVOKABLE void copyServerKey() const;
  // Back to the page below, when there is one and no save runs; nothing
  // is applied.
  Q_INVOKABLE void goBack();

 signals:
  void modeChanged();
  void busyChanged();
  void fieldsChanged();
  void errorsChanged();
  void scanChoicesChanged();
  // save() found a field in error: the page moves the keyboard to the
  // first such field.
  void invalid();

 private:
  bool validate();
  // The configuration a save of the page as it stands would apply.
  LanConfig pageConfig() const;
  void clearError(QString& errorKey);
  void setBusy(bool& flag, bool value);

  LanSetupActions actions_;
  LanMode mode_ = LanMode::standalone;
  bool saving_ = false;
  bool testing_ = false;
  bool scanning_ = false;
  bool stopped_ = false;
  QString serverIp_;
  QString port_ = QStringLiteral("8080");
  QString lanKey_;
  std::string serverKey_;  // the key this PC serves with, or ""
  QString serverIpErrorKey_, portErrorKey_, lanKeyErrorKey_;
  QStringList scanChoices_;
  LanConfig opened_;  // pageConfig() as loadCurrent() left the page
};

// The port field's rule: the trimmed text as a decimal integer (an
// optional sign allowed), or none when it is not one.
std::optional<long long> parsePortText(const QString& text);
// The typed LAN key without its white space (a key is shown in groups).
std::string normalizedLanKey(const QString& text);

}  // namespace sorvanta

#endif  // SORVANTA_APP_LAN_SETUP_CONTROLLER_H_
