// The shift details: stored figures of a closed shift, the summary of an
// open one, who may close it and by which path, and printing the report.
#include "shifts/shift_details.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "data/await_task.h"
#include "shifts/close_shift_form.h"
#include "shifts/fake_shift_records.h"
#include "shifts/shift_controller.h"
#include "shifts/shift_test_support.h"
#include "shifts/shift_texts.h"

namespace sorvanta {
namespace {

using testing::awaitTask;
using testing::told;

class ShiftDetailsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::qtApp();
    session_.setStore(testing::shopStore());
    session_.setCurrentUser(testing::mia());
    shifts_ = std::make_unique<ShiftController>(&session_, testing::recordsOver(&shop_),
                                                feedback_.feedback());
    shifts_->onStart();

    caios_ = testing::openShiftOf("sh-caio", testing::caio(), testing::at(9, 0), 50.0);
    shop_.shifts.push_back(caios_);
    shop_.sales = {
        // 100 in cash, refunded in part by 30 (the refund sale has no payments).
        testing::saleOf("c1", caios_, testing::at(10, 0), SaleStatus::partialRefunded, 100.0,
                        {testing::pay("cash", "Dinheiro", 100.0)}),
        testing::saleOf("c2", caios_, testing::at(10, 30), SaleStatus::refunded, 30.0, {}),
        testing::saleOf("c3", caios_, testing::at(11, 0), SaleStatus::paid, 20.0,
                        {testing::pay("card", "Visa", 20.0)})};
    shop_.movements = {testing::movementOf("m1", caios_, testing::at(12, 0),
                                           CashMovementType::cashIn, 5.0)};
    shop_.sales[1].originalSaleNumber = shop_.sales[0].saleNumber;  // the refund record
  }

  CashRegister closedShift(double difference) {
    CashRegister s = testing::openShiftOf("sh-old", testing::caio(), testing::at(7, 0), 10.0);
    return s.copyWith(ShiftClosing{.closedByUserName = "Mia",
                                   .closedAt = testing::at(7, 50),
                                   .payments = {testing::pay("cash", "Cash", 12.0)},
                                   .totalSales = 12.0,
                                   .salesCount = 1,
                                   .cashInAmount = 1.0,
                                   .expectedCash = 23.0,
                                   .actualCash = 23.0 + difference,
                                   .difference = difference});
  }

  testing::ShiftTestClock clock_;
  testing::FakeShop shop_;
  testing::RecordedFeedback feedback_;
  SessionController session_;
  std::unique_ptr<ShiftController> shifts_;
  CashRegister caios_;
};

// Whole hours and minutes, cut towards zero; no leading zeros.
TEST(ShiftDuration, HoursFromOneUpElseMinutes) {
  using namespace std::chrono;
  const Instant opened = testing::at(9, 0);
  const struct {
    seconds elapsed;
    const char* text;
  } cases[] = {
      {seconds(0), "0m"},          {minutes(59) + seconds(59), "59m"}, {hours(1), "1h 0m"},
      {minutes(125), "2h 5m"},     {hours(26) + minutes(3), "26h 3m"}, {-minutes(5), "-5m"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(durationText(opened, opened + c.elapsed), c.text) << c.text;
  }
  CashRegister shift;
  shift.openedAt = opened;
  shift.closedAt = opened + minutes(90);
  EXPECT_EQ(shiftDurationText(shift), "1h 30m");
}

TEST_F(ShiftDetailsTest, AnOpenShiftShowsItsSummaryAndRefunds) {
  ShiftDetails details(shifts_.get(), caios_);
  QAbstractItemModelTester payments(details.paymentsModel(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
  QAbstractItemModelTester movements(details.movementsModel(),
                                     QAbstractItemModelTester::FailureReportingMode::Fatal);
  EXPECT_TRUE(details.isLoading());
  EXPECT_FALSE(details.mayClose());  // not before its figures are known
  awaitTask(details.load());
  EXPECT_FALSE(details.isLoading());

  // Both sales count; the refund record hands 30 back from the cash sale.
  EXPECT_EQ(details.totalSales(), 120.0);
  EXPECT_EQ(details.salesCount(), 2);
  EXPECT_TRUE(details.showRefunds());
  EXPECT_EQ(details.refundsTotal(), 30.0);
  EXPECT_EQ(details.netSales(), 90.0);
  EXPECT_EQ(details.cashIn(), 5.0);
  EXPECT_EQ(details.expectedCash(), 125.0);  // 50 + 100 - 30 + 5
  EXPECT_EQ(details.payments(), (std::vector{testing::pay("card", "Card", 20.0),
                                             testing::pay("cash", "Cash", 70.0)}));
  EXPECT_EQ(details.cashMovements().size(), 1u);
}

TEST_F(ShiftDetailsTest, WhoMayCloseAndByWhichPath) {
  CloseShiftForm form(shifts_.get());
  {
    ShiftDetails details(shifts_.get(), caios_);
    awaitTask(details.load());
    EXPECT_TRUE(details.mayClose());  // a manager with the key
    ASSERT_TRUE(details.openClose(&form));
    EXPECT_FALSE(form.forSessionShift());
    EXPECT_EQ(form.expectedCash(), details.expectedCash());  // what the details show
    EXPECT_EQ(form.netSales(), 90.0);
    form.closeForm();

    session_.setCurrentUser(testing::bia());  // a cashier, not hers
    EXPECT_FALSE(details.mayClose());
    EXPECT_FALSE(details.openClose(&form));
    EXPECT_FALSE(form.isOpen());
  }

  // The session's own shift closes through the session path.
  session_.setCurrentUser(testing::caio());
  session_.setCurrentShift(caios_);
  ShiftDetails own(shifts_.get(), caios_);
  shop_.failSales = true;  // even when the details could not read its sales
  awaitTask(own.load());
  EXPECT_TRUE(own.isSessionShift());
  ASSERT_TRUE(own.openClose(&form));
  EXPECT_TRUE(form.forSessionShift());
  shop_.failSales = false;
  form.setCounted("0");
  form.setNote("Gaveta vazia");
  EXPECT_EQ(awaitTask(form.submit()), true);
  EXPECT_FALSE(session_.currentShift().has_value());
  EXPECT_FALSE(own.isSessionShift());
}

TEST_F(ShiftDetailsTest, AFailedLoadShowsNoFiguresAndOffersNoClose) {
  shop_.failMovements = true;
  ShiftDetails details(shifts_.get(), caios_);
  awaitTask(details.load());
  EXPECT_FALSE(details.isLoading());
  EXPECT_TRUE(details.cashMovements().empty());
  EXPECT_FALSE(details.summary().has_value());
  EXPECT_EQ(details.totalSales(), 0.0);
  EXPECT_EQ(details.expectedCash(), 0.0);
  EXPECT_FALSE(details.mayClose());
  EXPECT_TRUE(feedback_.told.empty());
}

TEST_F(ShiftDetailsTest, AClosedShiftShowsWhatWasStored) {
  struct Case {
    double difference;
    bool balanced;
    QString text;
  };
  const Case cases[] = {{0.0, true, "+R$0.00"},
                        {-0.004, true, "R$0.00"},
                        {-0.01, false, "-R$0.01"},
                        {2.5, false, "+R$2.50"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difference);
    ShiftDetails details(shifts_.get(), closedShift(c.difference));
    EXPECT_EQ(details.differenceBalanced(), c.balanced);
    EXPECT_EQ(details.differenceText(), c.text);
  }

  ShiftDetails details(shifts_.get(), closedShift(0.0));
  awaitTask(details.load());
  EXPECT_EQ(details.totalSales(), 12.0);
  EXPECT_EQ(details.expectedCash(), 23.0);
  EXPECT_EQ(details.cashIn(), 1.0);
  EXPECT_FALSE(details.showRefunds());
  EXPECT_EQ(details.payments(), std::vector{testing::pay("cash", "Cash", 12.0)});
  EXPECT_EQ(details.closedBy(), "Mia");
  EXPECT_FALSE(details.mayClose());

  // Refunds stored at the close show with the net sales.
  CashRegister withRefunds = closedShift(0.0);
  withRefunds.refundsCount = 1;
  withRefunds.refundsTotal = 2.35;
  ShiftDetails refunded(shifts_.get(), withRefunds);
  EXPECT_TRUE(refunded.showRefunds());
  EXPECT_EQ(refunded.refundsTotal(), 2.35);
  EXPECT_EQ(refunded.netSales(), 9.65);
}

TEST_F(ShiftDetailsTest, PrintingTheReportOfAClosedShift) {
  // The printer the application wires into the controller's services.
  std::vector<std::string> printed;
  ShiftServices services;
  services.printReport = [&printed](CashRegister s) -> QCoro::Task<void> {
    printed.push_back(s.id);
    co_return;
  };
  ShiftController wired(&session_, testing::recordsOver(&shop_), feedback_.feedback(), services);
  awaitTask(ShiftDetails(&wired, closedShift(0.0)).printReport());
  awaitTask(ShiftDetails(&wired, caios_).printReport());  // open: nothing
  EXPECT_EQ(printed, std::vector<std::string>{"sh-old"});

  ShiftReportPrinter failing = [](CashRegister) -> QCoro::Task<void> {
    throw std::runtime_error("no store");
    co_return;
  };
  awaitTask(ShiftDetails(shifts_.get(), closedShift(0.0), failing).printReport());
  EXPECT_EQ(feedback_.last(), told(SnackType::error, "common.error_occurred"));

  // A controller without a printer: there is no default printer to print on.
  awaitTask(ShiftDetails(shifts_.get(), closedShift(0.0)).printReport());
  EXPECT_EQ(feedback_.last(), told(SnackType::error, "receipt.no_default_printer"));
}

}  // namespace
}  // namespace sorvanta
