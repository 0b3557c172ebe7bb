#include "lan/lan_role.h"

#include <QDebug>

#include <exception>

#include "data/offline_db.h"
#include "lan/lan_client.h"
#include "lan/lan_key.h"
#include "lan/lan_server.h"
#include "lan/lan_service.h"

namespace sorvanta {
namespace {

LanRole::Hooks& hooks() {
  static LanRole::Hooks h;
  return h;
}

// The key of the server's configuration: the stored one, or a new one that
// is stored now.
std::string serverKey() {
  LanConfig config = *LanService::config();
  if (!config.lanKey.empty()) return config.lanKey;
  config.lanKey = generateLanKey();
  LanService::setConfig(config);
  try {
    LanService::saveConfig(config);
  } catch (const std::exception& e) {
    qDebug().noquote() << "LanService: the new LAN key could not be stored:" << e.what();
  }
  return config.lanKey;
}

void startServer() {
  const int port = LanService::config()->port;
  try {
    LanServer::instance().start(static_cast<quint16>(port), serverKey());
  } catch (const std::exception& e) {
    qDebug().noquote() << "LanService: failed to start server:" << e.what();
    if (hooks().serverStartFailed) hooks().serverStartFailed(port);
  }
}

QCoro::Task<> startClient() {
  const LanConfig config = *LanService::config();
  LanClient& client = LanClient::instance();
  client.configure(config.serverIp, config.port, config.lanKey);
  const LanProbe outcome = co_await client.probe(config.serverIp, config.port, config.lanKey);
  if (outcome == LanProbe::answered) {
    client.connect();
  } else if (outcome == LanProbe::keyRefused && hooks().serverRefusedKey) {
    hooks().serverRefusedKey();
  } else if (hooks().serverUnreachable) {
    hooks().serverUnreachable();
  }
}

}  // namespace

void LanRole::setHooks(Hooks hooks_) { hooks() = std::move(hooks_); }

void LanRole::attachToDataLayer() {
  OfflineDB::setRemote(&LanClient::instance());
  OfflineDB::setChangeListener([](const LanEvent& event) { LanServer::instance().notifyChange(event); });
}

QCoro::Task<> LanRole::start() {
  attachToDataLayer();
  switch (LanService::mode()) {
    case LanMode::server:
      if (!LanServer::instance().isRunning()) startServer();
      break;
    case LanMode::client:
      co_await startClient();
      break;
    default:
      break;
  }
}

void LanRole::stop() {
  switch (LanService::mode()) {
    case LanMode::server:
      LanServer::instance().stop();
      break;
    case LanMode::client:
      LanClient::instance().disconnect();
      break;
    default:
      break;
  }
}

QCoro::Task<> LanRole::apply(LanConfig config) {
  attachToDataLayer();
  // A configuration saved without a key keeps the key in force, so the
  // clients that hold it stay connected.
  if (config.lanKey.empty() && LanService::config()) config.lanKey = LanService::config()->lanKey;
  stop();
  LanService::setConfig(config);
  LanService::saveConfig(config);
  co_await start();
}

QCoro::Task<bool> LanRole::testConnection(std::string host, int port) {
  // The key is a named local: gcc 12 destroys a temporary made inside a
  // co_await expression twice.
  std::string key;
  if (LanService::config()) key = LanService::config()->lanKey;
  const bool answered = co_await testConnection(std::move(host), port, std::move(key));
  co_return answered;
}

QCoro::Task<bool> LanRole::testConnection(std::string host, int port, std::string key) {
  co_return co_await LanClient::instance().ping(std::move(host), port, std::move(key));
}

QCoro::Task<LanProbe> LanRole::probeConnection(std::string host, int port, std::string key) {
  co_return co_await LanClient::instance().probe(std::move(host), port, std::move(key));
}

}  // namespace sorvanta
