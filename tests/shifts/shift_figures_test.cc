// The three rules of a shift's figures side by side (the live view of the
// session's shift, the summary of an open shift's details, the closing
// count), on the worked values of refunds and payment methods.
#include "shifts/shift_figures.h"

#include <gtest/gtest.h>

#include "data/shift_summary.h"

namespace sorvanta {
namespace {

PaymentSummary pay(const char* type, const char* name, double amount) {
  return PaymentSummary{.type = type, .name = name, .amount = amount};
}

Sale sale(SaleStatus status, double total, std::vector<PaymentSummary> payments,
          double discount = 0.0) {
  return Sale{.id = "sa", .saleNumber = "n", .storeId = "st", .shiftId = "sh", .userId = "u",
              .userName = "Bia", .payments = std::move(payments), .discountTotal = discount,
              .total = total, .status = status};
}

CashMovement movement(CashMovementType type, double amount) {
  return CashMovement{.id = "cm", .shiftId = "sh", .type = type, .amount = amount,
                      .userId = "u", .userName = "Bia"};
}

// totalSales, salesCount and expected cash under one rule.
struct Figures {
  double total;
  int64_t count;
  double expected;
};

TEST(ShiftFiguresTest, ThreeRulesSideBySide) {
  struct Case {
    const char* name;
    double initial;
    std::vector<Sale> sales;
    std::vector<CashMovement> movements;
    Figures live, summary, closing;
    std::vector<PaymentSummary> closingPayments;
  };
  const Case cases[] = {
      {"empty shift: expected = opening", 150.0, {}, {},
       {0, 0, 150}, {0, 0, 150}, {0, 0, 150}, {}},
      {"full refund of 100 in cash", 50.0,
       {sale(SaleStatus::refunded, 100.0, {pay("cash", "Dinheiro", 100.0)})}, {},
       {100, 1, 150}, {0, 0, 50}, {100, 1, 150}, {pay("cash", "Cash", 100.0)}},
      {"partial refund of 30: the refunded sale and the refund sale", 0.0,
       {sale(SaleStatus::refunded, 30.0, {}),
        sale(SaleStatus::partialRefunded, 100.0, {pay("cash", "Dinheiro", 100.0)})},
       {},
       {130, 2, 100}, {0, 0, 0}, {130, 2, 100}, {pay("cash", "Cash", 100.0)}},
      {"two card methods merge into Card; movements count", 100.0,
       {sale(SaleStatus::paid, 30.0, {pay("card", "Master", 30.0)}),
        sale(SaleStatus::paid, 30.0, {pay("cash", "Dinheiro", 10.0), pay("card", "Visa", 20.0)})},
       {movement(CashMovementType::cashIn, 20.0), movement(CashMovementType::cashOut, 5.0)},
       {60, 2, 125}, {60, 2, 125}, {60, 2, 125},
       {pay("card", "Card", 50.0), pay("cash", "Cash", 10.0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ShiftFigures live = liveFigures(c.initial, c.sales, c.movements);
    EXPECT_EQ(live.totalSales, c.live.total);
    EXPECT_EQ(live.salesCount, c.live.count);
    EXPECT_EQ(live.expectedCash, c.live.expected);

    const ShiftSummary summary = computeShiftSummary(c.movements, c.sales, c.initial);
    EXPECT_EQ(summary.salesTotal, c.summary.total);
    EXPECT_EQ(summary.salesCount, c.summary.count);
    EXPECT_EQ(summary.expectedCash(), c.summary.expected);

    const ShiftFigures closing = closingFigures(c.initial, c.sales, c.movements);
    EXPECT_EQ(closing.totalSales, c.closing.total);
    EXPECT_EQ(closing.salesCount, c.closing.count);
    EXPECT_EQ(closing.expectedCash, c.closing.expected);
    EXPECT_EQ(closing.payments, c.closingPayments);
  }
}

TEST(ShiftFiguresTest, SummaryKeepsTheLastMethodNameWhereTheCloseNamesTheType) {
  const std::vector<Sale> sales = {sale(SaleStatus::paid, 20.0, {pay("card", "Visa", 20.0)}),
                                   sale(SaleStatus::paid, 30.0, {pay("card", "Master", 30.0)})};
  EXPECT_EQ(computeShiftSummary({}, sales, 0.0).paymentBreakdown,
            std::vector<PaymentSummary>{pay("card", "Master", 50.0)});
  EXPECT_EQ(closingFigures(0.0, sales, {}).payments,
            std::vector<PaymentSummary>{pay("card", "Card", 50.0)});
}

TEST(ShiftFiguresTest, LiveExpectedCashIsZeroWithoutASessionShift) {
  const std::vector<Sale> sales = {sale(SaleStatus::paid, 40.0, {pay("cash", "Dinheiro", 40.0)})};
  const ShiftFigures f = liveFigures(std::nullopt, sales, {movement(CashMovementType::cashIn, 5)});
  EXPECT_EQ(f.expectedCash, 0.0);
  EXPECT_EQ(f.totalSales, 40.0);
  EXPECT_EQ(f.cashIn, 5.0);
}

TEST(ShiftFiguresTest, ClosingFieldsCarryTheCountAndTheCloser) {
  const ShiftFigures figures = closingFigures(
      100.0, {sale(SaleStatus::paid, 50.0, {pay("cash", "Dinheiro", 50.0)}, 2.5)},
      {movement(CashMovementType::cashOut, 120.0)});
  EXPECT_EQ(figures.expectedCash, 30.0);
  EXPECT_EQ(figures.totalDiscounts, 2.5);

  const User closer{.id = "mgr", .name = "Mia"};
  const Instant at{std::chrono::seconds(1'700'000'000)};
  const ShiftClosing short10 = closingOf(figures, 20.0, std::nullopt, closer, at, "BRL");
  EXPECT_EQ(short10.difference, -10.0);  // cash is missing
  EXPECT_EQ(short10.actualCash, 20.0);
  EXPECT_EQ(short10.expectedCash, 30.0);
  EXPECT_EQ(short10.closedByUserId, "mgr");
  EXPECT_EQ(short10.closedByUserName, "Mia");
  EXPECT_EQ(short10.closedAt, at);
  EXPECT_FALSE(short10.closeNote.has_value());
  EXPECT_EQ(closingOf(figures, 30.0, "ok", closer, at, "BRL").difference, 0.0);

  // A cash-out beyond the drawer makes the expected cash negative.
  EXPECT_EQ(closingFigures(0.0, {}, {movement(CashMovementType::cashOut, 10.0)}).expectedCash,
            -10.0);
}

// Sums of amounts with decimals carry binary noise (0.1 + 0.2 is
// 0.30000000000000004); every amount a close stores is rounded to the
// currency's decimals, the difference taken between the rounded amounts.
TEST(ShiftFiguresTest, ClosingAmountsAreRoundedToTheCurrency) {
  const std::vector<Sale> sales = {
      sale(SaleStatus::paid, 0.1, {pay("cash", "Dinheiro", 0.1)}, 0.1),
      sale(SaleStatus::paid, 0.2, {pay("cash", "Dinheiro", 0.2)}, 0.2),
      sale(SaleStatus::paid, 52.66, {pay("card", "Visa", 52.66)}),
      sale(SaleStatus::paid, 52.66, {pay("card", "Visa", 52.66)})};
  const std::vector<CashMovement> movements = {movement(CashMovementType::cashIn, 0.7),
                                               movement(CashMovementType::cashIn, 0.1),
                                               movement(CashMovementType::cashOut, 0.3),
                                               movement(CashMovementType::cashOut, 0.6)};
  const ShiftFigures figures = closingFigures(100.0, sales, movements);
  ASSERT_NE(figures.totalDiscounts, 0.3) << "the sums themselves carry the noise";
  const User closer{.id = "mgr", .name = "Mia"};
  const Instant at{std::chrono::seconds(1'700'000'000)};

  const ShiftClosing brl = closingOf(figures, 128.48, std::nullopt, closer, at, "BRL");
  EXPECT_EQ(brl.totalSales, 105.62);
  EXPECT_EQ(brl.totalDiscounts, 0.3);
  EXPECT_EQ(brl.cashInAmount, 0.8);
  EXPECT_EQ(brl.cashOutAmount, 0.9);
  EXPECT_EQ(brl.expectedCash, 100.2);
  EXPECT_EQ(brl.actualCash, 128.48);
  EXPECT_EQ(brl.difference, 28.28);
  EXPECT_EQ(brl.payments, (std::vector<PaymentSummary>{pay("cash", "Cash", 0.3),
                                                       pay("card", "Card", 105.32)}));

  // No decimals: halves away from zero, the difference between whole amounts.
  const ShiftClosing jpy = closingOf(figures, 100.5, std::nullopt, closer, at, "JPY");
  EXPECT_EQ(jpy.expectedCash, 100.0);
  EXPECT_EQ(jpy.actualCash, 101.0);
  EXPECT_EQ(jpy.difference, 1.0);
  EXPECT_EQ(jpy.totalSales, 106.0);
}

}  // namespace
}  // namespace sorvanta
