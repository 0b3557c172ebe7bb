// A shop's LAN server that computes reports for its clients, as the
// application in server mode does (the reports' server read registered),
// for the benchmark of reports on a LAN client.
//
//   report_server_process <documents folder> <port> <key>
//
// Prints "READY <port>" once it serves; ends when its standard input
// closes or reads "quit".
#include <QCoreApplication>

#include <QCoroTask>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/app_boxes.h"
#include "lan/lan_server.h"
#include "lan/server_process.h"
#include "reports/report_server.h"

using namespace sorvanta;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s <documents folder> <port> <key>\n", argv[0]);
    return 2;
  }
  testing::CommandLines commands([](const std::string& line) {
    if (line == "quit") QCoreApplication::exit(0);
  });
  testing::useApplicationBoxes();
  registerReportServerRead();
  auto started = testing::startServerRole(QString::fromLocal8Bit(argv[1]), std::atoi(argv[2]), argv[3]);
  const int rc = QCoreApplication::exec();
  LanServer::instance().stop();
  return rc;
}
