// What the programs that the tests start as a LAN server share.
//
// startServerRole starts this process as a shop's LAN server, as the
// application does in server mode: the data folder inside `documents`, the stored LAN
// configuration (or server mode), `key` when given (else the stored one,
// else a new one), on 127.0.0.1 at `port`. Prints "READY <port>" once it
// listens, or "FAILED <port>" and exits with 3.
//
// CommandLines hands each line read on standard input to a handler, and
// ends the event loop when the parent closes its end.
//
// Environment: SORVANTA_LAN_IDLE_MS, the idle time of HTTP connections;
// SORVANTA_LAN_AUTH_MS, the time a connection has to send an authorised
// request; SORVANTA_LAN_PEER_CONNECTIONS, the connections one peer address
// may hold (benchmarks run every client on 127.0.0.1).
#ifndef SORVANTA_TESTS_LAN_SERVER_PROCESS_H_
#define SORVANTA_TESTS_LAN_SERVER_PROCESS_H_

#include <QCoreApplication>
#include <QHostAddress>
#include <QSocketNotifier>
#include <QString>

#include <QCoroTask>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include <unistd.h>

#include "data/offline_db.h"
#include "data/storage_service.h"
#include "lan/lan_role.h"
#include "lan/lan_server.h"
#include "lan/lan_service.h"

namespace sorvanta::testing {

// Precondition: the data layer's box names are set (OfflineDB::setBoxNames).
inline QCoro::Task<> startServerRole(QString documents, int port, std::string key) {
  StorageService::setDocumentsFolder(documents);
  co_await OfflineDB::init();
  LanConfig config = LanService::loadConfig().value_or(LanConfig{});
  config.mode = LanMode::server;
  config.port = port;
  if (!key.empty()) config.lanKey = key;
  LanService::setConfig(config);

  LanServer::Options options;
  options.address = QHostAddress::LocalHost;
  if (const char* idle = std::getenv("SORVANTA_LAN_IDLE_MS")) options.limits.idleTimeoutMs = std::atoi(idle);
  if (const char* auth = std::getenv("SORVANTA_LAN_AUTH_MS")) options.limits.authTimeoutMs = std::atoi(auth);
  if (const char* perPeer = std::getenv("SORVANTA_LAN_PEER_CONNECTIONS"))
    options.limits.maxConnectionsPerPeer = std::atoi(perPeer);
  LanServer::instance().setOptions(options);
  LanRole::setHooks({.serverStartFailed =
                         [](int failedPort) {
                           std::printf("FAILED %d\n", failedPort);
                           std::fflush(stdout);
                           std::exit(3);
                         },
                     .serverUnreachable = {}});
  co_await LanRole::start();
  std::printf("READY %d\n", LanServer::instance().port());
  std::fflush(stdout);
}

class CommandLines {
 public:
  explicit CommandLines(std::function<void(std::string)> handle) : handle_(std::move(handle)) {
    QObject::connect(&input_, &QSocketNotifier::activated, [this] {
      char chunk[65536];
      const ssize_t n = ::read(0, chunk, sizeof chunk);
      if (n <= 0) {
        QCoreApplication::exit(0);  // the parent went away
        return;
      }
      pending_.append(chunk, static_cast<size_t>(n));
      size_t newline;
      while ((newline = pending_.find('\n')) != std::string::npos) {
        std::string line = pending_.substr(0, newline);
        pending_.erase(0, newline + 1);
        handle_(std::move(line));
      }
    });
  }

 private:
  std::function<void(std::string)> handle_;
  QSocketNotifier input_{0, QSocketNotifier::Read};
  std::string pending_;
};

}  // namespace sorvanta::testing

#endif  // SORVANTA_TESTS_LAN_SERVER_PROCESS_H_
