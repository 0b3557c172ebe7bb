// The shift controller over boxes in memory: opening, cash movements, the
// history, the live figures, both closes, the keys checked where each runs,
// and the coalesced reloads.
#include "shifts/shift_controller.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <functional>

#include "app/core/app_settings_controller.h"
#include "data/await_task.h"
#include "shifts/fake_shift_records.h"
#include "shifts/shift_test_support.h"
#include "shifts/shift_texts.h"

namespace sorvanta {
namespace {

using testing::awaitTask;
using testing::told;

class ShiftControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::qtApp();
    session_.setStore(testing::shopStore());
    session_.setCurrentDevice(testing::terminal("t1", "Caixa 1"));
    signIn(testing::bia());
  }

  void signIn(User u) { session_.setCurrentUser(std::move(u)); }
  // A controller started as the main layout starts it.
  ShiftController& start() {
    testers_.clear();
    controller_ = std::make_unique<ShiftController>(&session_, testing::recordsOver(&shop_),
                                                    feedback_.feedback());
    for (QAbstractItemModel* model : std::initializer_list<QAbstractItemModel*>{
             controller_->shiftsModel(), controller_->movementsModel()}) {
      testers_.push_back(std::make_unique<QAbstractItemModelTester>(
          model, QAbstractItemModelTester::FailureReportingMode::Fatal));
    }
    controller_->onStart();
    return *controller_;
  }
  // Bia's open shift, stored and held by the session, with a cash sale.
  CashRegister biasShiftWithASale() {
    CashRegister s = testing::openShiftOf("sh-bia", testing::bia(), testing::at(8, 0), 100.0);
    shop_.shifts.push_back(s);
    shop_.sales.push_back(testing::saleOf("a1", s, testing::at(9, 0), SaleStatus::paid, 40.0,
                                          {testing::pay("cash", "Dinheiro", 40.0)}));
    session_.setCurrentShift(s);
    return s;
  }

  testing::ShiftTestClock clock_;
  testing::FakeShop shop_;
  testing::RecordedFeedback feedback_;
  SessionController session_;
  std::unique_ptr<ShiftController> controller_;
  std::vector<std::unique_ptr<QAbstractItemModelTester>> testers_;
};

TEST_F(ShiftControllerTest, OpensAShiftForTheSessionOnItsTerminal) {
  ShiftController& c = start();
  awaitTask(c.openShift(150.0));

  ASSERT_EQ(shop_.shifts.size(), 1u);
  const CashRegister& s = shop_.shifts[0];
  EXPECT_EQ(s.id.size(), 24u);
  EXPECT_EQ(s.storeId, "store-1");
  EXPECT_EQ(s.posId, "t1");
  EXPECT_EQ(s.posName, "Caixa 1");
  EXPECT_EQ(s.userId, "bia");
  EXPECT_EQ(s.initialCash, 150.0);
  EXPECT_EQ(s.status, ShiftStatus::open);
  EXPECT_EQ(s.openedAt, testing::at(18, 0));
  EXPECT_FALSE(s.closedAt.has_value());
  EXPECT_EQ(session_.currentShift(), s);
  EXPECT_EQ(feedback_.last(), told(SnackType::success, "shift.opened.success"));
  // The lists are not reloaded; the figures follow the session at once.
  EXPECT_TRUE(c.shifts().empty());
  EXPECT_EQ(c.expectedCash(), 150.0);

  awaitTask(c.openShift(10.0));
  EXPECT_EQ(shop_.shifts.size(), 1u);
  EXPECT_EQ(feedback_.last(), told(SnackType::info, "shift.already_open"));
}

TEST_F(ShiftControllerTest, OpeningWithoutATerminalOrWithAFailedWriteStoresNothing) {
  ShiftController& c = start();
  session_.setCurrentDevice(std::nullopt);
  awaitTask(c.openShift(50.0));
  EXPECT_TRUE(shop_.shifts.empty());
  EXPECT_EQ(feedback_.last(), told(SnackType::error, "common.error_occurred"));

  session_.setCurrentDevice(testing::terminal("t1", "Caixa 1"));
  shop_.failSaveShift = true;
  awaitTask(c.openShift(50.0));
  EXPECT_FALSE(session_.currentShift().has_value());
  EXPECT_EQ(feedback_.last(), told(SnackType::error, "common.error_occurred"));
}

TEST_F(ShiftControllerTest, LoadsTheHistoryByRoleAndTheSessionShiftsLists) {
  const CashRegister mine = biasShiftWithASale();
  shop_.shifts.insert(shop_.shifts.begin(),
                      testing::openShiftOf("sh-caio", testing::caio(), testing::at(9, 30), 0.0));
  shop_.movements.push_back(testing::movementOf("m1", mine, testing::at(10, 0),
                                                CashMovementType::cashIn, 20.0));
  shop_.movements.push_back(testing::movementOf("m2", mine, testing::at(11, 0),
                                                CashMovementType::cashOut, 5.0));
  ShiftController& c = start();

  // A cashier sees only her shifts.
  ASSERT_EQ(c.shifts().size(), 1u);
  EXPECT_EQ(c.shifts()[0].id, "sh-bia");
  EXPECT_EQ(c.shiftMoney().size(), 1u);
  ASSERT_EQ(c.cashMovements().size(), 2u);
  EXPECT_EQ(c.cashMovements()[0].id, "m2");  // newest first
  EXPECT_EQ(c.cashInTotal(), 20.0);
  EXPECT_EQ(c.cashOutTotal(), 5.0);
  EXPECT_EQ(c.totalSales(), 40.0);
  EXPECT_EQ(c.expectedCash(), 155.0);  // 100 + 40 + 20 - 5
  EXPECT_FALSE(c.isLoading());

  // Any other role sees every shift, newest opening first, whatever the
  // key order.
  signIn(testing::mia());
  awaitTask(c.loadAll());
  ASSERT_EQ(c.shifts().size(), 2u);
  EXPECT_EQ(c.shifts()[0].id, "sh-caio");
  EXPECT_EQ(c.shiftsModel()->rowCount(), 2);

  // Failed reads: the history and the sales stay, the movements empty.
  shop_.failHistory = shop_.failSales = shop_.failMovements = true;
  awaitTask(c.loadAll());
  EXPECT_EQ(c.shifts().size(), 2u);
  EXPECT_EQ(c.shiftMoney().size(), 1u);
  EXPECT_TRUE(c.cashMovements().empty());
  EXPECT_EQ(c.expectedCash(), 140.0);
  EXPECT_TRUE(feedback_.told.empty());
}

// The active card and the shift's history row read one clock: time passing
// between the load and the card's reading changes neither, and both move
// together at the next load.
TEST_F(ShiftControllerTest, TheCardAndTheHistoryRowShowOneDuration) {
  biasShiftWithASale();  // opened at 8:00
  clock_.clock.set(testing::at(17, 9, 59));
  ShiftController& c = start();
  ASSERT_EQ(c.shifts().size(), 1u);
  const auto rowDuration = [&] {
    ShiftHistoryModel* rows = c.shiftsModel();
    return rows->data(rows->index(0), rows->roleNames().key("durationText")).toString();
  };
  clock_.clock.set(testing::at(17, 10, 30));
  EXPECT_EQ(c.shiftDurationText(), "9h 9m");
  EXPECT_EQ(rowDuration(), "9h 9m");

  awaitTask(c.loadAll());
  EXPECT_EQ(c.shiftDurationText(), "9h 10m");
  EXPECT_EQ(rowDuration(), "9h 10m");
}

// The history, the session shift's movements and an open details dialog
// write their times again, rows kept, when the interface language changes.
TEST_F(ShiftControllerTest, DatesFollowTheInterfaceLanguageAtOnce) {
  AppSettingsController settings([] { return false; });
  settings.setLocale(QStringLiteral("pt"));
  const CashRegister mine = biasShiftWithASale();
  shop_.movements.push_back(testing::movementOf("m1", mine, testing::at(10, 0),
                                                CashMovementType::cashIn, 20.0));
  ShiftController& c = start();
  ASSERT_TRUE(c.openDetails(0));
  ShiftDetails* details = c.details();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !details->isLoading(); }, 5000));
  const auto cell = [](RowListModel* model, const char* role) {
    return model->count() == 1 ? model->value(0, role).toString() : QString();
  };
  const struct {
    const char* what;
    std::function<QString()> shown;
    Instant at;
  } cases[] = {
      {"history row", [&] { return cell(c.shiftsModel(), "openedAtText"); }, mine.openedAt},
      {"session movement", [&] { return cell(c.movementsModel(), "createdAtText"); },
       testing::at(10, 0)},
      {"details", [&] { return details->openedAtText(); }, mine.openedAt},
      {"details movement", [&] { return cell(details->movementsModel(), "createdAtText"); },
       testing::at(10, 0)},
  };
  for (const auto& k : cases) ASSERT_EQ(k.shown(), dateTimeText(k.at)) << k.what;
  const QString portuguese = dateTimeText(mine.openedAt);

  QSignalSpy historyChanged(c.shiftsModel(), &QAbstractItemModel::dataChanged);
  QSignalSpy detailsChanged(details, &ShiftDetails::changed);
  settings.setLocale(QStringLiteral("en"));
  ASSERT_NE(dateTimeText(mine.openedAt), portuguese);
  for (const auto& k : cases) EXPECT_EQ(k.shown(), dateTimeText(k.at)) << k.what;
  EXPECT_GE(historyChanged.count(), 1) << "the view hears of the new texts";
  EXPECT_GE(detailsChanged.count(), 1) << "the dialog hears of the new texts";
}

TEST_F(ShiftControllerTest, CashMovements) {
  const CashRegister mine = biasShiftWithASale();
  ShiftController& c = start();
  const int historyReads = shop_.historyReads;

  awaitTask(c.addCashMovement("Troco", CashMovementType::cashIn, 30.0));
  ASSERT_EQ(shop_.movements.size(), 1u);
  const CashMovement& m = shop_.movements[0];
  EXPECT_EQ(m.shiftId, mine.id);
  EXPECT_EQ(m.type, CashMovementType::cashIn);
  EXPECT_EQ(m.amount, 30.0);
  EXPECT_EQ(m.comment, "Troco");
  EXPECT_EQ(m.userName, "Bia");
  EXPECT_EQ(m.createdAt, testing::at(18, 0));
  EXPECT_EQ(c.cashMovements().size(), 1u);  // only the movements were reloaded
  EXPECT_EQ(shop_.historyReads, historyReads);
  EXPECT_EQ(feedback_.last().message,
            uiText("shift.cash_in") + " " + uiText("common.success").toLower());

  // A cash-out beyond the drawer is taken as given.
  awaitTask(c.addCashMovement(std::nullopt, CashMovementType::cashOut, 500.0));
  EXPECT_EQ(c.expectedCash(), 100.0 + 40.0 + 30.0 - 500.0);

  shop_.failSaveMovement = true;
  awaitTask(c.addCashMovement("x", CashMovementType::cashIn, 1.0));
  EXPECT_EQ(feedback_.last(), told(SnackType::error, "common.error_occurred"));

  // Without the key nothing is stored or said.
  shop_.failSaveMovement = false;
  feedback_.told.clear();
  User noCashOut = testing::bia();
  std::erase(noCashOut.permissions, "shifts.cash_out");
  signIn(noCashOut);
  awaitTask(c.addCashMovement("x", CashMovementType::cashOut, 1.0));
  EXPECT_EQ(shop_.movements.size(), 2u);
  EXPECT_TRUE(feedback_.told.empty());

  session_.setCurrentShift(std::nullopt);
  awaitTask(c.addCashMovement("x", CashMovementType::cashIn, 1.0));
  EXPECT_EQ(feedback_.last(), told(SnackType::error, "shift.no_open_shift"));
}

TEST_F(ShiftControllerTest, ClosingTheSessionsShiftStoresTheClosingCount) {
  const CashRegister mine = biasShiftWithASale();
  shop_.sales.push_back(testing::saleOf("a2", mine, testing::at(10, 0), SaleStatus::refunded,
                                        25.0, {testing::pay("card", "Visa", 25.0)}));
  shop_.movements.push_back(testing::movementOf("m1", mine, testing::at(10, 0),
                                                CashMovementType::cashOut, 10.0));
  ShiftController& c = start();
  clock_.clock.set(testing::at(18, 30));

  const std::optional<CashRegister> closed = awaitTask(c.closeCurrentShift("Faltou", 120.0));
  ASSERT_TRUE(closed.has_value());
  EXPECT_EQ(*shop_.shift(mine.id), *closed);
  EXPECT_EQ(closed->status, ShiftStatus::closed);
  // The refunded sale counts as sold and as given back, on its card.
  EXPECT_EQ(closed->totalSales, 65.0);
  EXPECT_EQ(closed->salesCount, 2);
  EXPECT_EQ(closed->refundsCount, 1);
  EXPECT_EQ(closed->refundsTotal, 25.0);
  EXPECT_EQ(closed->expectedCash, 130.0);  // 100 + 40 - 10
  EXPECT_EQ(closed->actualCash, 120.0);
  EXPECT_EQ(closed->difference, -10.0);
  EXPECT_EQ(closed->payments,
            (std::vector<PaymentSummary>{testing::pay("card", "Card", 0.0),
                                         testing::pay("cash", "Cash", 40.0)}));
  EXPECT_EQ(closed->closedByUserName, "Bia");
  EXPECT_EQ(closed->closedAt, testing::at(18, 30));
  EXPECT_EQ(closed->closeNote, "Faltou");
  EXPECT_EQ(feedback_.last(), told(SnackType::success, "shift.closed.success"));

  // The session lets go of shift and terminal; the lists reload empty.
  EXPECT_FALSE(session_.currentShift().has_value());
  EXPECT_FALSE(session_.currentDevice().has_value());
  EXPECT_TRUE(c.shiftMoney().empty());
  EXPECT_TRUE(c.cashMovements().empty());
  EXPECT_EQ(c.shifts()[0].status, ShiftStatus::closed);
  EXPECT_EQ(c.expectedCash(), 0.0);

  awaitTask(c.closeCurrentShift(std::nullopt, 1.0));
  EXPECT_EQ(feedback_.last(), told(SnackType::info, "shift.no_open_shift"));
}

TEST_F(ShiftControllerTest, AShiftClosedMeanwhileIsNotClosedAgain) {
  const CashRegister mine = biasShiftWithASale();
  ShiftController& c = start();
  CashRegister first = mine.copyWith(ShiftClosing{.closedByUserName = "Mia", .actualCash = 140.0});
  shop_.shifts[0] = first;  // closed on another PC after this one loaded
  const int saves = shop_.shiftSaves;

  EXPECT_FALSE(awaitTask(c.closeCurrentShift("again", 999.0)).has_value());
  EXPECT_EQ(shop_.shiftSaves, saves);
  EXPECT_EQ(*shop_.shift(mine.id), first);
  EXPECT_EQ(feedback_.last(), told(SnackType::info, "shift.no_open_shift"));
  EXPECT_FALSE(session_.currentShift().has_value());
  EXPECT_FALSE(session_.currentDevice().has_value());
  EXPECT_EQ(c.shifts()[0].status, ShiftStatus::closed);  // reloaded
}

TEST_F(ShiftControllerTest, FailedReadsAndWritesFailTheCloseAndStoreNothing) {
  const CashRegister mine = biasShiftWithASale();
  ShiftController& c = start();
  for (bool* fail : {&shop_.failFind, &shop_.failSales, &shop_.failMovements,
                     &shop_.failSaveShift}) {
    feedback_.told.clear();
    *fail = true;
    EXPECT_FALSE(awaitTask(c.closeCurrentShift(std::nullopt, 140.0)).has_value());
    *fail = false;
    EXPECT_EQ(shop_.shift(mine.id)->status, ShiftStatus::open);
    EXPECT_EQ(feedback_.told, std::vector{told(SnackType::error, "common.error_occurred")});
    EXPECT_EQ(session_.currentShift(), mine);
  }
}

TEST_F(ShiftControllerTest, ClosingAnotherShiftChecksWhoMayClose) {
  biasShiftWithASale();
  const CashRegister caios = testing::openShiftOf("sh-caio", testing::caio(), testing::at(9, 0), 0);
  shop_.shifts.push_back(caios);
  ShiftController& c = start();

  // A cashier, even with the key, may not close another cashier's shift.
  EXPECT_FALSE(awaitTask(c.closeShift(std::nullopt, caios, 0.0)).has_value());
  EXPECT_EQ(shop_.shift("sh-caio")->status, ShiftStatus::open);
  EXPECT_TRUE(feedback_.told.empty());

  // A manager may; the session (Bia's shift) is not touched.
  signIn(testing::mia());
  const std::optional<CashRegister> closed = awaitTask(c.closeShift("ok", caios, 0.0));
  ASSERT_TRUE(closed.has_value());
  EXPECT_EQ(closed->closedByUserId, "mia");
  EXPECT_EQ(closed->userId, "caio");
  EXPECT_EQ(shop_.shift("sh-caio")->status, ShiftStatus::closed);
  EXPECT_EQ(session_.currentShift()->id, "sh-bia");

  // Without the key nobody closes.
  signIn(testing::person("nk", "No Key", UserRole::manager, {"shifts.open"}));
  EXPECT_FALSE(awaitTask(c.closeCurrentShift(std::nullopt, 0.0)).has_value());
  EXPECT_EQ(shop_.shift("sh-bia")->status, ShiftStatus::open);
}

TEST_F(ShiftControllerTest, ReloadsAskedForWhileOneRunsCoalesce) {
  // In LAN client mode the main layout asks for a reload at every change
  // event of the page's boxes; a burst while one runs costs one more.
  biasShiftWithASale();
  shop_.gate.open = false;
  ShiftController& c = start();
  ASSERT_TRUE(c.isLoading());
  EXPECT_EQ(shop_.historyReads, 1);

  for (int i = 0; i < 5; ++i) c.reload();
  EXPECT_EQ(shop_.historyReads, 1);
  shop_.gate.release();
  EXPECT_EQ(shop_.historyReads, 2);  // exactly one more
  EXPECT_FALSE(c.isLoading());

  // With no reload running, each one reloads at once.
  c.reload();
  EXPECT_EQ(shop_.historyReads, 3);

  c.onStop();
  c.reload();
  EXPECT_EQ(shop_.historyReads, 3);
}

}  // namespace
}  // namespace sorvanta

namespace sorvanta {
namespace {

// The export runs the shifts workbook the application wires in; the page
// follows its busy flag and the user hears the outcome.
TEST(ShiftControllerExport, RunsTheWiredExportAndReportsIt) {
  testing::qtApp();
  SessionController session;
  session.setCurrentUser(testing::olga());
  testing::FakeShop shop;
  testing::RecordedFeedback feedback;
  std::vector<bool> outcomes = {true, false};
  ShiftServices services;
  services.exportShifts = [&]() -> QCoro::Task<bool> {
    const bool written = outcomes.front();
    outcomes.erase(outcomes.begin());
    co_return written;
  };
  ShiftController controller(&session, testing::recordsOver(&shop), feedback.feedback(), services);
  QSignalSpy exporting(&controller, &ShiftController::isExportingChanged);
  EXPECT_TRUE(controller.canExport());
  EXPECT_EQ(controller.workbook(), controller.property("workbook").value<WorkbookActions*>());
  awaitTask(controller.workbook()->runExport());
  awaitTask(controller.workbook()->runExport());  // the save dialog cancelled: nothing said
  EXPECT_EQ(exporting.count(), 4);
  EXPECT_FALSE(controller.isExporting());
  EXPECT_EQ(feedback.told, std::vector<testing::Told>{told(SnackType::success, "shift.export.success")});
}

}  // namespace
}  // namespace sorvanta
