// Closes on real boxes, under a temporary data folder: what a close stores
// is what the boxes hold when it runs, never what a page loaded, and a
// shift is closed only once.
#include <gtest/gtest.h>

#include "data/offline_db.h"
#include "data/record_id.h"
#include "data/sales_repositories.h"
#include "data/temp_data_folder.h"
#include "data/unreadable_records.h"
#include "shifts/shift_controller.h"
#include "shifts/shift_test_support.h"

namespace sorvanta {
namespace {

using testing::awaitTask;
using testing::told;

class ShiftClosesTest : public testing::TempDataFolder {
 protected:
  void SetUp() override {
    TempDataFolder::SetUp();
    awaitTask(OfflineDB::init());
    session_.setStore(testing::shopStore());
    session_.setCurrentDevice(testing::terminal("t1", "Caixa 1"));
    session_.setCurrentUser(testing::bia());
    shift_ = testing::openShiftOf(generateId(), testing::bia(), testing::at(8, 0), 100.0);
    awaitTask(ShiftRepository::save(shift_));
    session_.setCurrentShift(shift_);
    addSale(testing::at(9, 0), SaleStatus::paid, 40.0, "cash");
    controller_ = std::make_unique<ShiftController>(&session_, dataShiftRecords(), feedback_.feedback());
    controller_->onStart();  // the shifts page has loaded
  }

  void addSale(Instant when, SaleStatus status, double total, const char* type) {
    awaitTask(SaleRepository::save(testing::saleOf(generateId(), shift_, when, status, total,
                                                   {testing::pay(type, "M", total)})));
  }
  CashRegister stored() {
    return CashRegister::fromJson(*awaitTask(OfflineDB::get("shifts", shift_.id)));
  }

  testing::ShiftTestClock clock_;
  testing::RecordedFeedback feedback_;
  SessionController session_;
  CashRegister shift_;
  std::unique_ptr<ShiftController> controller_;
};

TEST_F(ShiftClosesTest, ASaleWrittenAfterThePageLoadedIsCounted) {
  ASSERT_EQ(controller_->shiftMoney().size(), 1u);
  addSale(testing::at(17, 0), SaleStatus::paid, 60.0, "cash");  // e.g. from another PC
  addSale(testing::at(17, 5), SaleStatus::paid, 15.0, "card");
  EXPECT_EQ(controller_->expectedCash(), 140.0);  // the page still shows its load

  const std::optional<CashRegister> closed =
      awaitTask(controller_->closeCurrentShift(std::nullopt, 200.0));
  ASSERT_TRUE(closed.has_value());
  EXPECT_EQ(stored(), *closed);
  EXPECT_EQ(closed->salesCount, 3);
  EXPECT_EQ(closed->totalSales, 115.0);
  EXPECT_EQ(closed->expectedCash, 200.0);
  EXPECT_EQ(closed->difference, 0.0);

  // Closing the session's shift lets go of the shift and the terminal.
  EXPECT_FALSE(session_.currentShift().has_value());
  EXPECT_FALSE(session_.currentDevice().has_value());
}

// Sales of 0.1 and 0.2 sum to 0.30000000000000004: the stored record
// holds the amounts in the store's currency, to the cent.
TEST_F(ShiftClosesTest, TheStoredCloseHoldsMoneyRoundedToTheCurrency) {
  addSale(testing::at(10, 0), SaleStatus::paid, 0.1, "cash");
  addSale(testing::at(10, 5), SaleStatus::paid, 0.2, "cash");
  const std::optional<CashRegister> closed =
      awaitTask(controller_->closeCurrentShift(std::nullopt, 168.48));
  ASSERT_TRUE(closed.has_value());
  const CashRegister kept = stored();
  EXPECT_EQ(kept.totalSales, 40.3);
  EXPECT_EQ(kept.expectedCash, 140.3);
  EXPECT_EQ(kept.difference, 28.18);
  ASSERT_EQ(kept.payments.size(), 1u);
  EXPECT_EQ(kept.payments[0].amount, 40.3);
}

// Refunds made in this shift of sales of a shift closed last week: the
// cash leaves this drawer, and this shift's close counts them; the
// refunds of this shift's own sale made elsewhere do not.
TEST_F(ShiftClosesTest, RefundsCountInTheShiftThatMadeThem) {
  const CashRegister lastWeek =
      testing::openShiftOf(generateId(), testing::bia(), testing::at(7, 0), 0.0);
  Sale old = testing::saleOf(generateId(), lastWeek, testing::at(7, 30), SaleStatus::paid, 25.0,
                             {testing::pay("cash", "Dinheiro", 25.0)});
  Sale twoWays = testing::saleOf(generateId(), lastWeek, testing::at(7, 40),
                                 SaleStatus::partialRefunded, 40.0,
                                 {testing::pay("card", "Visa", 20.0),
                                  testing::pay("cash", "Dinheiro", 20.0)});
  old.status = SaleStatus::refunded;  // in full, here
  old.refundShiftId = shift_.id;
  Sale earlier = testing::saleOf(generateId(), lastWeek, testing::at(7, 50), SaleStatus::refunded,
                                 15.0, {});  // handed back last week, in cash
  earlier.originalSaleNumber = twoWays.saleNumber;
  earlier.refundShiftId = lastWeek.id;
  Sale here = testing::saleOf(generateId(), lastWeek, testing::at(11, 0), SaleStatus::refunded,
                              10.0, {});  // 5 more cash, then 5 of the card
  here.originalSaleNumber = twoWays.saleNumber;
  here.refundShiftId = shift_.id;
  // This shift's 40.00 sale, partly given back on another PC's shift.
  Sale elsewhere = testing::saleOf(generateId(), shift_, testing::at(12, 0), SaleStatus::refunded,
                                   4.0, {});
  elsewhere.refundShiftId = "another-shift";
  for (Sale* s : {&old, &twoWays, &earlier, &here, &elsewhere}) {
    awaitTask(SaleRepository::save(*s));
  }
  const std::optional<Sale> mine = awaitTask(SaleRepository::byShift(shift_.id)).back();
  elsewhere.originalSaleNumber = mine->saleNumber;
  awaitTask(SaleRepository::save(elsewhere));

  const std::optional<CashRegister> closed =
      awaitTask(controller_->closeCurrentShift(std::nullopt, 105.0));
  ASSERT_TRUE(closed.has_value());
  EXPECT_EQ(closed->salesCount, 1);
  EXPECT_EQ(closed->totalSales, 40.0);
  EXPECT_EQ(closed->refundsCount, 2);
  EXPECT_EQ(closed->refundsTotal, 35.0);
  EXPECT_EQ(closed->expectedCash, 110.0);  // 100 + 40 - 25 - 5
  EXPECT_EQ(closed->difference, -5.0);
  EXPECT_EQ(closed->payments, (std::vector<PaymentSummary>{testing::pay("cash", "Cash", 10.0),
                                                           testing::pay("card", "Card", -5.0)}));
}

TEST_F(ShiftClosesTest, AShiftClosedMeanwhileKeepsItsFirstCount) {
  const CashRegister first = shift_.copyWith(ShiftClosing{
      .closedByUserId = "mia", .closedByUserName = "Mia", .closedAt = testing::at(12, 0),
      .totalSales = 40.0, .salesCount = 1, .expectedCash = 140.0, .actualCash = 140.0});
  awaitTask(ShiftRepository::save(first));  // written straight into "shifts"

  session_.setCurrentUser(testing::mia());
  EXPECT_FALSE(awaitTask(controller_->closeShift("again", shift_, 0.0)).has_value());
  EXPECT_EQ(stored(), first);
  EXPECT_EQ(feedback_.last(), told(SnackType::info, "shift.no_open_shift"));
  // It was the session's shift: the session lets go of it.
  EXPECT_FALSE(session_.currentShift().has_value());
  EXPECT_FALSE(session_.currentDevice().has_value());

  session_.setCurrentUser(testing::bia());
  session_.setCurrentShift(shift_);
  EXPECT_FALSE(awaitTask(controller_->closeCurrentShift(std::nullopt, 5.0)).has_value());
  EXPECT_EQ(stored(), first);
}

// A sale of the shift that no longer reads as a sale (planted, or written
// by another program) cannot hold the shift open: the count leaves it out,
// and it is reported.
TEST_F(ShiftClosesTest, ASaleThatDoesNotReadIsLeftOutOfTheCountAndReported) {
  UnreadableRecords::clear();
  awaitTask(OfflineDB::put("sales", generateId(),
                           vorn::Map{{"shiftId", shift_.id}, {"saleNumber", "broken"}}));
  const std::optional<CashRegister> closed =
      awaitTask(controller_->closeCurrentShift(std::nullopt, 140.0));
  ASSERT_TRUE(closed.has_value());
  EXPECT_EQ(closed->salesCount, 1);
  EXPECT_EQ(closed->expectedCash, 140.0);
  EXPECT_EQ(UnreadableRecords::count("sales"), 1u);
}

TEST_F(ShiftClosesTest, AFailedReadStoresNothing) {
  // The shift itself no longer reads as one.
  vorn::Map broken = shift_.toJson();
  broken.set("initialCash", "100");
  awaitTask(OfflineDB::put("shifts", shift_.id, broken));
  EXPECT_FALSE(awaitTask(controller_->closeCurrentShift(std::nullopt, 140.0)).has_value());
  EXPECT_EQ(awaitTask(OfflineDB::get("shifts", shift_.id)), broken);
  EXPECT_EQ(feedback_.last(), told(SnackType::error, "common.error_occurred"));
  EXPECT_EQ(session_.currentShift(), shift_);
}

}  // namespace
}  // namespace sorvanta
