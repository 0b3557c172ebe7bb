#include "data/shift_summary.h"

#include <cmath>

#include "record_test_support.h"

namespace sorvanta {
namespace {

using testing::local;

CashMovement move(CashMovementType type, double amount, const char* shiftId = "sh1") {
  return CashMovement{.id = "cm", .shiftId = shiftId, .type = type, .amount = amount,
                      .userId = "us1", .userName = "Bia"};
}

class ShiftSummaryTest : public testing::RecordsTest {};

// The rule's cases are in sales_money_test.cc; here what a summary is
// made of besides sales.
TEST_F(ShiftSummaryTest, AShiftWithoutSalesExpectsItsOpeningAndMovements) {
  EXPECT_EQ(computeShiftSummary("sh1", {}, {}, 150.0, 2),
            (ShiftSummary{.openingCash = 150.0, .expectedCash = 150.0}));
  // Movements are summed whatever shift they name; amounts are rounded to
  // the currency's decimals once.
  const ShiftSummary s = computeShiftSummary(
      "sh1", {},
      {move(CashMovementType::cashIn, 20.0), move(CashMovementType::cashOut, 5.0, "other-shift"),
       move(CashMovementType::cashIn, 1.5)},
      100.0, 0);
  EXPECT_EQ(s.cashIn, 22.0);
  EXPECT_EQ(s.cashOut, 5.0);
  EXPECT_EQ(s.expectedCash, 117.0);  // 100 + 21.5 - 5, rounded once
  EXPECT_EQ(s.toString(),
            "ShiftSummary(salesCount: 0, salesTotal: 0.0, refundsCount: 0, refundsTotal: 0.0, "
            "netSales: 0.0, totalDiscounts: 0.0, paymentBreakdown: [], cashIn: 22.0, "
            "cashOut: 5.0, openingCash: 100.0, expectedCash: 117.0)");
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
