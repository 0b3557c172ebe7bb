// A LAN server in a process of its own, for the tests and benchmarks that
// need a server and its clients on two sides of a real connection.
//
//   lan_server_process <documents folder> <port> [<key>]
//
// Starts the server role on 127.0.0.1 at the port over the data folder
// inside the documents folder (server_process.h, which also names the
// environment it reads).
//
// Reads lines on standard input: "put <box> <key> <json>" and
// "delete <box> <key>" write through the data layer as this PC's own pages
// do (so the change event comes from the data layer); "quit" exits.
#include <QCoreApplication>

#include <QCoroTask>

#include <cstdio>
#include <string>

#include "data/app_boxes.h"
#include "data/json_codec.h"
#include "data/offline_db.h"
#include "lan/lan_server.h"
#include "lan/server_process.h"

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

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <documents folder> <port> [<key>]\n", argv[0]);
    return 2;
  }
  testing::CommandLines commands([](std::string line) { runCommand(std::move(line)); });
  testing::useApplicationBoxes();
  auto started =
      testing::startServerRole(QString::fromLocal8Bit(argv[1]), std::atoi(argv[2]), argc > 3 ? argv[3] : "");
  const int rc = QCoreApplication::exec();
  LanServer::instance().stop();
  return rc;
}
