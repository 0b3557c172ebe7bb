// A LAN server in a process of its own, for the tests and benchmarks that
// need a server and its clients on two sides of a real connection.
//
//   lan_server_process <documents folder> <port> [<key>]
//
// Opens the data folder inside the documents folder, loads the stored LAN
// configuration (or takes server mode), uses the given key when one is
// given (else the stored one, else a new one), and starts the server role
// on 127.0.0.1 at the port. Prints "READY <port>" once it listens, or
// "FAILED <port>" and exits with 3.
//
// Reads lines on standard input: "put <box> <key> <json>" and
// "delete <box> <key>" write through the data layer as this PC's own pages
// do (so the change event comes from the data layer); "quit" exits.
// Environment: SORVANTA_LAN_IDLE_MS, the idle time of HTTP connections;
// SORVANTA_LAN_AUTH_MS, the time a connection has to send an authorised
// request; SORVANTA_LAN_PEER_CONNECTIONS, the connections one peer address
// may hold (benchmarks run every client on 127.0.0.1).
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <QCoroTask>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "data/app_boxes.h"
#include "data/json_codec.h"
#include "data/offline_db.h"
#include "data/storage_service.h"
#include "lan/lan_role.h"
#include "lan/lan_server.h"
#include "lan/lan_service.h"

using namespace sorvanta;

namespace {

QCoro::Task<> runCommand(std::string line) {
  const size_t sp1 = line.find(' ');
  const std::string verb = line.substr(0, sp1);
  if (verb == "quit") {
    QCoreApplication::exit(0);
    co_return;
  }
  const size_t sp2 = line.find(' ', sp1 + 1);
  const size_t sp3 = sp2 == std::string::npos ? sp2 : line.find(' ', sp2 + 1);
  const std::string box = line.substr(sp1 + 1, sp2 - sp1 - 1);
  const std::string key = line.substr(sp2 + 1, sp3 == std::string::npos ? sp3 : sp3 - sp2 - 1);
  try {
    if (verb == "put") co_await OfflineDB::put(box, key, decodeJsonMap(line.substr(sp3 + 1)));
    if (verb == "delete") co_await OfflineDB::remove(box, key);
    std::printf("DONE\n");
  } catch (const std::exception& e) {
    std::printf("ERROR %s\n", e.what());
  }
  std::fflush(stdout);
}

QCoro::Task<> startServer(QString documents, int port, std::string key) {
  StorageService::setDocumentsFolder(documents);
  testing::useApplicationBoxes();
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

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <documents folder> <port> [<key>]\n", argv[0]);
    return 2;
  }
  QSocketNotifier input(0, QSocketNotifier::Read);
  std::string pending;
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char chunk[65536];
    const ssize_t n = ::read(0, chunk, sizeof chunk);
    if (n <= 0) {
      QCoreApplication::exit(0);  // the parent went away
      return;
    }
    pending.append(chunk, static_cast<size_t>(n));
    size_t newline;
    while ((newline = pending.find('\n')) != std::string::npos) {
      std::string line = pending.substr(0, newline);
      pending.erase(0, newline + 1);
      runCommand(std::move(line));
    }
  });
  auto started = startServer(QString::fromLocal8Bit(argv[1]), std::atoi(argv[2]), argc > 3 ? argv[3] : "");
  const int rc = QCoreApplication::exec();
  LanServer::instance().stop();
  return rc;
}
