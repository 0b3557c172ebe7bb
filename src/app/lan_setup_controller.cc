#include "app/lan_setup_controller.h"

#include <QClipboard>
#include <QDebug>
#include <QGuiApplication>
#include <QPointer>

#include <exception>
#include <limits>

#include "app/core/router.h"
#include "app/shell_log.h"
#include "app/subnet_scan.h"
#include "app/core/ui_text.h"
#include "lan/lan_key.h"
#include "lan/lan_role.h"
#include "lan/lan_service.h"
#include "app/core/notification_center.h"

namespace sorvanta {
namespace {

LanSetupActions withDefaults(LanSetupActions a) {
  if (!a.currentConfig) a.currentConfig = [] { return LanService::config(); };
  if (!a.probe) {
    a.probe = [](std::string host, int port, std::string key) -> QCoro::Task<LanProbe> {
      co_return co_await LanRole::probeConnection(std::move(host), port, std::move(key));
    };
  }
  if (!a.apply) {
    a.apply = [](LanConfig config) -> QCoro::Task<void> {
      co_await LanRole::apply(std::move(config));
    };
  }
  if (!a.replaceRoutes) {
    a.replaceRoutes = [](QString route) {
      if (Router* router = Router::instance()) router->replaceAll(route);
    };
  }
  if (!a.openedOnTop) {
    a.openedOnTop = [] {
      const Router* router = Router::instance();
      return router && router->depth() > 1;
    };
  }
  if (!a.back) {
    a.back = [] {
      if (Router* router = Router::instance()) router->back();
    };
  }
  if (!a.newKey) a.newKey = [] { return generateLanKey(); };
  if (!a.localAddresses) a.localAddresses = [] { return localIpv4Addresses(); };
  if (!a.scanSubnets) {
    a.scanSubnets = [addresses = a.localAddresses](int port) -> QCoro::Task<QStringList> {
      co_return co_await sorvanta::scanSubnets(addresses(), port);
    };
  }
  return a;
}

void notifyTop(SnackType type, const char* key, int seconds = 3) {
  showNotification(type, uiText(QString::fromLatin1(key)), seconds, SnackPosition::top);
}

QString shown(const QString& key) { return key.isEmpty() ? QString() : uiText(key); }

bool isPort(std::optional<long long> port) { return port && isValidLanPort(*port); }

}  // namespace

std::optional<long long> parsePortText(const QString& text) {
  const QString t = text.trimmed();
  bool ok = false;
  const long long value = t.toLongLong(&ok, 10);
  if (!ok) return std::nullopt;
  return value;
}

std::string normalizedLanKey(const QString& text) {
  QString key;
  for (const QChar c : text) {
    if (!c.isSpace()) key.append(c);
  }
  return key.toStdString();
}

LanSetupController::LanSetupController(LanSetupActions actions, QObject* parent)
    : Controller(parent), actions_(withDefaults(std::move(actions))) {}

void LanSetupController::onStart() { loadCurrent(); }

bool LanSetupController::canGoBack() const { return !stopped_ && actions_.openedOnTop(); }

void LanSetupController::onStop() {
  stopped_ = true;
  serverIp_.clear();
  port_.clear();
  lanKey_.clear();
  serverKey_.clear();
}

void LanSetupController::loadCurrent() {
  const std::optional<LanConfig> config = actions_.currentConfig();
  if (!config) {
    opened_ = pageConfig();
    return;
  }
  mode_ = config->mode;
  serverIp_ = QString::fromStdString(config->serverIp);
  port_ = QString::number(config->port);
  if (config->mode == LanMode::server) serverKey_ = config->lanKey;
  if (config->mode == LanMode::client) lanKey_ = QString::fromStdString(config->lanKey);
  opened_ = pageConfig();
  emit modeChanged();
  emit fieldsChanged();
}

LanConfig LanSetupController::pageConfig() const {
  // A port that is not one (only possible in standalone mode, where the
  // field is hidden) falls back to the default rather than failing the save.
  const std::optional<long long> parsed = parsePortText(port_.trimmed());
  LanConfig config;
  config.mode = mode_;
  config.serverIp = serverIp_.trimmed().toStdString();
  config.port = isPort(parsed) ? static_cast<int>(*parsed) : kDefaultLanPort;
  if (mode_ == LanMode::client) config.lanKey = normalizedLanKey(lanKey_);
  if (mode_ == LanMode::server) config.lanKey = serverKey_;
  // Standalone: no key given, so the key in force is kept for a later role.
  return config;
}

void LanSetupController::goBack() {
  if (!canGoBack() || saving_) return;
  actions_.back();
}

QString LanSetupController::serverKeyText() const {
  QString text;
  const QString key = QString::fromStdString(serverKey_);
  for (qsizetype i = 0; i < key.size(); i += 4) {
    if (!text.isEmpty()) text.append(u' ');
    text.append(key.mid(i, 4));
  }
  return text;
}

QString LanSetupController::serverIpError() const { return shown(serverIpErrorKey_); }
QString LanSetupController::portError() const { return shown(portErrorKey_); }
QString LanSetupController::lanKeyError() const { return shown(lanKeyErrorKey_); }

QStringList LanSetupController::errorKeys() const {
  return {serverIpErrorKey_, portErrorKey_, lanKeyErrorKey_};
}

void LanSetupController::clearError(QString& errorKey) {
  if (errorKey.isEmpty()) return;
  errorKey.clear();
  emit errorsChanged();
}

void LanSetupController::setServerIp(const QString& text) {
  if (text == serverIp_) return;
  serverIp_ = text;
  clearError(serverIpErrorKey_);
  emit fieldsChanged();
}

void LanSetupController::setPort(const QString& text) {
  if (text == port_) return;
  port_ = text;
  clearError(portErrorKey_);
  emit fieldsChanged();
}

void LanSetupController::setLanKey(const QString& text) {
  if (text == lanKey_) return;
  lanKey_ = text;
  clearError(lanKeyErrorKey_);
  emit fieldsChanged();
}

void LanSetupController::selectMode(int mode) {
  if (mode < 0 || mode > static_cast<int>(LanMode::client)) return;
  selectMode(static_cast<LanMode>(mode));
}

void LanSetupController::selectMode(LanMode mode) {
  if (mode == LanMode::server && serverKey_.empty()) {
    try {
      serverKey_ = actions_.newKey();
      emit fieldsChanged();
    } catch (const std::exception& e) {
      // Saving then leaves the key to the LAN role, which makes one too.
      qCWarning(lcShell).noquote() << "LanSetupController: no new LAN key:" << e.what();
    }
  }
  if (mode == mode_) return;
  mode_ = mode;
  emit modeChanged();
}

void LanSetupController::chooseScannedHost(const QString& host) {
  if (!host.isEmpty()) setServerIp(host);
  if (!scanChoices_.isEmpty()) {
    scanChoices_.clear();
    emit scanChoicesChanged();
  }
}

bool LanSetupController::validate() {
  serverIpErrorKey_.clear();
  portErrorKey_.clear();
  lanKeyErrorKey_.clear();
  if (mode_ == LanMode::client) {
    if (serverIp_.trimmed().isEmpty()) serverIpErrorKey_ = QStringLiteral("lan.server_ip_required");
    if (normalizedLanKey(lanKey_).empty()) lanKeyErrorKey_ = QStringLiteral("lan.lan_key_required");
  }
  if (mode_ != LanMode::standalone && !isPort(parsePortText(port_))) {
    portErrorKey_ = QStringLiteral("lan.port_invalid");
  }
  emit errorsChanged();
  return serverIpErrorKey_.isEmpty() && portErrorKey_.isEmpty() && lanKeyErrorKey_.isEmpty();
}

void LanSetupController::setBusy(bool& flag, bool value) {
  if (flag == value) return;
  flag = value;
  emit busyChanged();
}

QCoro::Task<void> LanSetupController::save() {
  if (saving_) co_return;
  if (canGoBack() && pageConfig() == opened_) {
    // Nothing to apply: the role in force goes on as it is.
    goBack();
    co_return;
  }
  if (!validate()) {
    emit invalid();
    co_return;
  }
  const QString address = serverIp_.trimmed();
  const QString portText = port_.trimmed();
  if (mode_ == LanMode::server && portText.isEmpty()) {
    notifyTop(SnackType::error, "lan.server_port_required");
    co_return;
  }
  if ((mode_ == LanMode::client && address.isEmpty()) || portText.isEmpty()) {
    notifyTop(SnackType::error, "lan.fill_all_fields");
    co_return;
  }
  setBusy(saving_, true);
  QPointer<LanSetupController> self(this);
  const LanConfig config = pageConfig();
  const int port = config.port;

  if (mode_ == LanMode::client) {
    LanProbe probe = LanProbe::unreachable;
    try {
      probe = co_await actions_.probe(config.serverIp, port, config.lanKey);
    } catch (const std::exception& e) {
      qCWarning(lcShell).noquote() << "LanSetupController: test failed:" << e.what();
    }
    if (!self || stopped_) co_return;
    if (probe != LanProbe::answered) {
      notifyTop(SnackType::error,
                probe == LanProbe::keyRefused ? "lan.key_refused" : "lan.test_before_save");
      setBusy(saving_, false);
      co_return;
    }
  }

  bool applied = false;
  try {
    co_await actions_.apply(config);
    applied = true;
  } catch (const std::exception& e) {
    qCWarning(lcShell).noquote() << "LanSetupController: apply failed:" << e.what();
  }
  if (!self || stopped_) co_return;
  if (!applied) {
    setBusy(saving_, false);
    notifyTop(SnackType::error, "common.error");
    co_return;
  }
  // The start route runs again under the new role; this page goes.
  actions_.replaceRoutes(QStringLiteral("/"));
}

QCoro::Task<void> LanSetupController::test() {
  if (testing_) co_return;
  const QString address = serverIp_.trimmed();
  const std::optional<long long> parsed = parsePortText(port_);
  const int port = parsed && *parsed >= std::numeric_limits<int>::min() &&
                           *parsed <= std::numeric_limits<int>::max()
                       ? static_cast<int>(*parsed)
                       : 0;
  const std::string key = normalizedLanKey(lanKey_);
  if (address.isEmpty() || port == 0 || key.empty()) {
    notifyTop(SnackType::error, "lan.fill_all_fields");
    co_return;
  }
  setBusy(testing_, true);
  QPointer<LanSetupController> self(this);
  LanProbe probe = LanProbe::unreachable;
  try {
    probe = co_await actions_.probe(address.toStdString(), port, key);
  } catch (const std::exception& e) {
    qCWarning(lcShell).noquote() << "LanSetupController: test failed:" << e.what();
  }
  if (!self || stopped_) co_return;
  setBusy(testing_, false);
  switch (probe) {
    case LanProbe::answered:
      notifyTop(SnackType::success, "lan.test_success");
      break;
    case LanProbe::keyRefused:
      notifyTop(SnackType::error, "lan.key_refused", 5);
      break;
    case LanProbe::unreachable:
      notifyTop(SnackType::error, "lan.test_failed", 5);
      break;
  }
}

QCoro::Task<void> LanSetupController::scan() {
  if (scanning_) co_return;
  const std::optional<long long> parsed = parsePortText(port_);
  const int port = isPort(parsed) ? static_cast<int>(*parsed) : kDefaultLanPort;
  setBusy(scanning_, true);
  QPointer<LanSetupController> self(this);
  QStringList hosts;
  try {
    hosts = co_await actions_.scanSubnets(port);
  } catch (const std::exception& e) {
    qCWarning(lcShell).noquote() << "LanSetupController: scan failed:" << e.what();
  }
  // A page that closed during the scan has nothing left to fill.
  if (!self || stopped_) co_return;
  setBusy(scanning_, false);
  if (hosts.isEmpty()) {
    notifyTop(SnackType::info, "lan.scan_not_found");
  } else if (hosts.size() == 1) {
    setServerIp(hosts.first());
  } else {
    scanChoices_ = hosts;
    emit scanChoicesChanged();
  }
}

void LanSetupController::copyServerKey() const {
  if (serverKey_.empty()) return;
  if (QClipboard* clipboard = QGuiApplication::clipboard()) {
    clipboard->setText(QString::fromStdString(serverKey_));
    showNotification(SnackType::success, uiText(QStringLiteral("settings.copied")), 3,
                     SnackPosition::top);
  }
}

}  // namespace sorvanta
