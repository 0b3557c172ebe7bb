// The shop's PC that is the LAN server, in a process of its own: the
// application's features and data layer in server mode, without the
// window. The two-PC journey drives its counter and its shifts page.
//
//   shop_server_process <documents folder> <port> <key>
//
// Prints "READY <port>" once it serves (server_process.h). Then reads one
// command a line and answers each with one line, "DONE ..." or "ERROR ...":
//   signin <pin> <terminal id>  the PIN sign-in on that terminal, with the
//                               user's open shift: "DONE <shift id or ->"
//   open <cash> <terminal id>   shows the shifts page and opens the signed-in
//                               user's shift there: "DONE <id>"
//   sell <item id> <units>      one sale of that product, paid in cash:
//                               "DONE <sale id> <total>"
//   close <shift id> <counted>  closes that shift: "DONE closed <sales>" or
//                               "DONE refused"
//   refund <sale id>            refunds the sale in full: "DONE stored", or
//                               "DONE refused" when it is no longer paid
//   figures <item id>           what this PC's own lists read now: "DONE
//                               <sales> <paid total> <stock> <movements>"
//   quit
#include <QCoreApplication>

#include <QCoroTask>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "data/catalog_repositories.h"
#include "data/offline_db.h"
#include "lan/lan_server.h"
#include "lan/server_process.h"
#include "shop_day/shop_pc.h"

using namespace sorvanta;

namespace {

void answer(const std::string& text) {
  std::printf("%s\n", text.c_str());
  std::fflush(stdout);
}

QCoro::Task<std::string> run(testing::ShopPc& pc, std::string line) {
  std::istringstream in(line);
  std::string verb;
  in >> verb;
  if (verb == "quit") {
    QCoreApplication::exit(0);
    co_return "DONE";
  }
  if (verb == "signin") {
    std::string pin, terminal;
    in >> pin >> terminal;
    if (!co_await pc.signIn(QString::fromStdString(pin), terminal)) co_return "ERROR wrong PIN";
    co_return "DONE " + (pc.session.currentShift() ? pc.session.currentShift()->id : "-");
  }
  if (verb == "open") {
    double cash = 0;
    std::string terminal;
    in >> cash >> terminal;
    // From the shifts page, which reloads when shown: a shift closed on
    // another PC meanwhile is let go of first, with its terminal.
    co_await pc.shifts().loadAll();
    co_await pc.useTerminal(terminal);
    co_await pc.shifts().openShift(cash);
    if (!pc.session.currentShift()) co_return "ERROR no shift opened";
    co_return "DONE " + pc.session.currentShift()->id;
  }
  if (verb == "sell") {
    std::string itemId;
    int units = 0;
    in >> itemId >> units;
    const std::optional<Item> item = co_await ItemRepository::getById(itemId);
    if (!item) co_return "ERROR no such product";
    const std::optional<Sale> sale = co_await pc.sell(*item, units);
    if (!sale) co_return "ERROR the sale failed";
    co_return "DONE " + sale->id + " " + std::to_string(sale->total);
  }
  if (verb == "close") {
    std::string shiftId;
    double counted = 0;
    in >> shiftId >> counted;
    const std::optional<vorn::Map> read = co_await OfflineDB::get("shifts", shiftId);
    if (!read) co_return "ERROR no such shift";
    const std::optional<CashRegister> closed = co_await pc.shifts().closeShift(
        "closed on the server", CashRegister::fromJson(*read), counted);
    co_return closed ? "DONE closed " + std::to_string(closed->salesCount) : "DONE refused";
  }
  if (verb == "refund") {
    std::string saleId;
    in >> saleId;
    const bool stored = co_await pc.refund(saleId);
    co_return stored ? "DONE stored" : "DONE refused";
  }
  if (verb == "figures") {
    std::string itemId;
    in >> itemId;
    const testing::ShopFigures f = co_await testing::readShopFigures(itemId);
    std::ostringstream out;
    out << "DONE " << f.sales << ' ' << f.paidTotal << ' ' << f.stock << ' ' << f.movements;
    co_return out.str();
  }
  co_return "ERROR unknown command";
}

QCoro::Task<> runCommand(testing::ShopPc& pc, std::string line) {
  try {
    answer(co_await run(pc, std::move(line)));
  } catch (const std::exception& e) {
    answer(std::string("ERROR ") + e.what());
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s <documents folder> <port> <key>\n", argv[0]);
    return 2;
  }
  testing::ShopPc pc;
  OfflineDB::setBoxNames(pc.features.boxes());
  testing::CommandLines commands([&pc](std::string line) { runCommand(pc, std::move(line)); });
  auto started = testing::startServerRole(QString::fromLocal8Bit(argv[1]), std::atoi(argv[2]), argv[3]);
  const int rc = QCoreApplication::exec();
  LanServer::instance().stop();
  return rc;
}
