#include "data/shift_summary.h"

#include <cmath>

#include "record_test_support.h"

namespace sorvanta {
namespace {

using testing::local;

Sale sale(SaleStatus status, double total, std::vector<PaymentSummary> payments,
          double discount = 0.0) {
  return Sale{.id = "sa", .saleNumber = "n", .storeId = "st1", .shiftId = "sh1", .userId = "us1",
              .userName = "Bia", .payments = std::move(payments), .discountTotal = discount,
              .total = total, .status = status};
}

PaymentSummary pay(const char* type, const char* name, double amount) {
  return PaymentSummary{.type = type, .name = name, .amount = amount};
}

CashMovement move(CashMovementType type, double amount, const char* shiftId = "sh1") {
  return CashMovement{.id = "cm", .shiftId = shiftId, .type = type, .amount = amount,
                      .userId = "us1", .userName = "Bia"};
}

class ShiftSummaryTest : public testing::RecordsTest {};

TEST_F(ShiftSummaryTest, ExpectedCashCountsOnlyCashEntries) {
  ShiftSummary s{.paymentBreakdown = {pay("cash", "Cash", 250.0), pay("card", "Card", 80.0)},
                 .cashIn = 20.0, .cashOut = 50.0, .openingCash = 100.0};
  EXPECT_EQ(s.expectedCash(), 320.0);

  s.paymentBreakdown[0].type = "Cash";
  EXPECT_EQ(s.expectedCash(), 70.0);
}

TEST_F(ShiftSummaryTest, EmptyShiftGivesOpeningCash) {
  ShiftSummary s = computeShiftSummary({}, {}, 150.0);
  EXPECT_EQ(s, ShiftSummary{.openingCash = 150.0});
  EXPECT_EQ(s.expectedCash(), 150.0);
}

TEST_F(ShiftSummaryTest, RefundsCountApartFromSales) {
  // Fully refunded: its 100 leaves the sales and the expected cash.
  ShiftSummary full = computeShiftSummary(
      {}, {sale(SaleStatus::refunded, 100.0, {pay("cash", "Cash", 100.0)})}, 50.0);
  EXPECT_EQ(full.salesCount, 0);
  EXPECT_EQ(full.refundsCount, 1);
  EXPECT_EQ(full.refundsTotal, 100.0);
  EXPECT_EQ(full.expectedCash(), 50.0);

  // Refunded in part by 30: the refunded sale and the refund sale both count
  // as refunds.
  ShiftSummary part = computeShiftSummary(
      {},
      {sale(SaleStatus::refunded, 30.0, {}),
       sale(SaleStatus::partialRefunded, 100.0, {pay("cash", "Cash", 100.0)}),
       sale(SaleStatus::paid, 40.0, {pay("cash", "Cash", 40.0)}, 2.5)},
      0.0);
  EXPECT_EQ(part.salesCount, 1);
  EXPECT_EQ(part.salesTotal, 40.0);
  EXPECT_EQ(part.totalDiscounts, 2.5);
  EXPECT_EQ(part.refundsCount, 2);
  EXPECT_EQ(part.refundsTotal, 130.0);
  EXPECT_EQ(part.expectedCash(), 40.0);
}

TEST_F(ShiftSummaryTest, BreakdownKeepsFirstMetOrderAndLastName) {
  ShiftSummary s = computeShiftSummary(
      {move(CashMovementType::cashIn, 20.0), move(CashMovementType::cashOut, 5.0, "other-shift"),
       move(CashMovementType::cashIn, 1.5)},
      {sale(SaleStatus::paid, 30.0, {pay("other", "Pix", 10.0), pay("cash", "Cash", 20.0)}),
       sale(SaleStatus::refunded, 99.0, {pay("card", "Card", 99.0)}),
       sale(SaleStatus::paid, 15.0, {pay("other", "Voucher", 15.0)})},
      100.0);
  ASSERT_EQ(s.paymentBreakdown.size(), 2u);
  EXPECT_EQ(s.paymentBreakdown[0], pay("other", "Voucher", 25.0));
  EXPECT_EQ(s.paymentBreakdown[1], pay("cash", "Cash", 20.0));
  EXPECT_EQ(s.cashIn, 21.5);
  EXPECT_EQ(s.cashOut, 5.0);
  EXPECT_EQ(s.expectedCash(), 136.5);
  EXPECT_EQ(s.toString(),
            "ShiftSummary(salesCount: 2, salesTotal: 45.0, refundsCount: 1, refundsTotal: 99.0, "
            "totalDiscounts: 0.0, paymentBreakdown: [PaymentSummary(type: other, name: Voucher, "
            "amount: 25.0), PaymentSummary(type: cash, name: Cash, amount: 20.0)], cashIn: 21.5, "
            "cashOut: 5.0, openingCash: 100.0, expectedCash: 136.5)");
}

TEST_F(ShiftSummaryTest, IsBalanced) {
  struct Case {
    double difference;
    bool balanced;
  };
  for (Case c : {Case{0.0, true}, Case{-0.0, true}, Case{0.004, true}, Case{-0.009, true},
                 Case{0.01, false}, Case{-0.01, false}, Case{12.0, false},
                 // A cent computed from typed amounts is a cent.
                 Case{139.99 - 140.0, false}, Case{140.0 - 139.99, false},
                 Case{(0.1 + 0.2) - 0.3, true}, Case{std::nan(""), false}}) {
    EXPECT_EQ(isBalanced(c.difference), c.balanced) << c.difference;
  }
}

}  // namespace
}  // namespace sorvanta
