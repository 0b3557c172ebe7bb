// Two client PCs close one shift at the same moment, through a real LAN
// server on 127.0.0.1, round after round: one count is stored, and the
// other PC is told that no shift is open.
#include <gtest/gtest.h>

#include <QTest>

#include <string>
#include <vector>

#include "data/record_id.h"
#include "data/remote_query.h"
#include "lan/lan_loopback.h"
#include "shifts/shift_controller.h"
#include "shifts/shift_test_support.h"

namespace sorvanta {
namespace {

using testing::awaitTask;
using testing::told;

template <typename R>
QCoro::Task<std::vector<R>> ofShift(RemoteStore& remote, std::string box, std::string shiftId) {
  RemoteQuery query(std::move(box), remote);
  query.where({.field = "shiftId", .isEqualTo = std::move(shiftId)});
  std::vector<R> out;
  for (const vorn::Map& m : co_await query.get()) out.push_back(R::fromJson(m));
  co_return out;
}

// The shift records of a client PC: every operation a request to the server.
ShiftRecords recordsOf(LanClient& pc) {
  ShiftRecords r = dataShiftRecords();
  r.latestShifts = [&pc]() -> QCoro::Task<std::vector<CashRegister>> {
    std::vector<CashRegister> out;
    for (const vorn::Map& m : co_await pc.paginate("shifts", 100)) out.push_back(CashRegister::fromJson(m));
    co_return out;
  };
  r.findShift = [&pc](std::string id) { return pc.get("shifts", std::move(id)); };
  r.replaceShift = [&pc](CashRegister shift, vorn::Map read) {
    std::string id = shift.id;
    return pc.write({RecordWrite::put("shifts", std::move(id), shift.toJson()).ifStored(std::move(read))});
  };
  r.moneyOfShift = [&pc](std::string id) { return ofShift<Sale>(pc, "sales", std::move(id)); };
  r.movementsOfShift = [&pc](std::string id) {
    return ofShift<CashMovement>(pc, "cash_movements", std::move(id));
  };
  return r;
}

// A PC: its LAN client, its signed-in manager and its shift controller.
struct Pc {
  explicit Pc(const testing::LoopbackServer& server) : client(server.client()) {
    session.setStore(testing::shopStore());
    session.setCurrentUser(testing::mia());
    controller = std::make_unique<ShiftController>(&session, recordsOf(*client), feedback.feedback());
  }
  std::unique_ptr<LanClient> client;
  testing::RecordedFeedback feedback;
  SessionController session;
  std::unique_ptr<ShiftController> controller;
};

TEST(ShiftLanCloseTest, TwoPcsClosingOneShiftAtOnceStoreOneClose) {
  testing::qtApp();
  testing::ShiftTestClock clock;
  testing::LoopbackServer server;
  Pc first(server);
  Pc second(server);
  constexpr int kRounds = 25;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    const CashRegister shift = testing::openShiftOf(generateId(), testing::bia(), testing::at(8, 0), 100.0);
    server.box("shifts")->put(shift.id, shift.toJson());
    const Sale sale = testing::saleOf(generateId(), shift, testing::at(9, 0), SaleStatus::paid, 40.0,
                                      {testing::pay("cash", "Dinheiro", 40.0)});
    server.box("sales")->put(sale.id, sale.toJson());

    // Both presses start before either reaches the server.
    QCoro::Task<std::optional<CashRegister>> a = first.controller->closeShift("first", shift, 140.0);
    QCoro::Task<std::optional<CashRegister>> b = second.controller->closeShift("second", shift, 130.0);
    const std::optional<CashRegister> closedA = awaitTask(std::move(a));
    const std::optional<CashRegister> closedB = awaitTask(std::move(b));

    ASSERT_NE(closedA.has_value(), closedB.has_value());
    const CashRegister& winner = closedA ? *closedA : *closedB;
    Pc& loser = closedA ? second : first;
    EXPECT_EQ(CashRegister::fromJson(server.box("shifts")->get(shift.id)->asMap()), winner);
    EXPECT_EQ(winner.salesCount, 1);
    EXPECT_EQ(loser.feedback.last(), told(SnackType::info, "shift.no_open_shift"));
  }
  // The reloads the closes started end before the PCs go.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return !first.controller->isLoading() && !second.controller->isLoading(); }, 10000));
}

}  // namespace
}  // namespace sorvanta
