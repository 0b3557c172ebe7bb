// What a close stores of a shift's summary: the closer, the count and its
// difference, every amount rounded once to the store's currency. The rule
// that makes the summary is tested in tests/data/sales_money_test.cc.
#include "shifts/shift_figures.h"

#include <gtest/gtest.h>

#include <string>

#include "data/shift_summary.h"

namespace sorvanta {
namespace {

PaymentSummary pay(const char* type, const char* name, double amount) {
  return PaymentSummary{.type = type, .name = name, .amount = amount};
}

Sale paidSale(int n, double total, std::vector<PaymentSummary> payments, double discount = 0.0) {
  return Sale{.id = "sa" + std::to_string(n), .saleNumber = "n" + std::to_string(n),
              .storeId = "st", .shiftId = "sh", .userId = "u", .userName = "Bia",
              .payments = std::move(payments), .discountTotal = discount, .total = total};
}

CashMovement movement(CashMovementType type, double amount) {
  return CashMovement{.id = "cm", .shiftId = "sh", .type = type, .amount = amount,
                      .userId = "u", .userName = "Bia"};
}

TEST(ShiftFiguresTest, ClosingFieldsCarryTheCountAndTheCloser) {
  const ShiftSummary summary = computeShiftSummary(
      "sh", {paidSale(1, 50.0, {pay("cash", "Dinheiro", 50.0)}, 2.5)},
      {movement(CashMovementType::cashOut, 120.0)}, 100.0, 2);
  EXPECT_EQ(summary.expectedCash, 30.0);

  const User closer{.id = "mgr", .name = "Mia"};
  const Instant at{std::chrono::seconds(1'700'000'000)};
  const ShiftClosing short10 = closingOf(summary, 20.0, std::nullopt, closer, at, "BRL");
  EXPECT_EQ(short10.difference, -10.0);  // cash is missing
  EXPECT_EQ(short10.actualCash, 20.0);
  EXPECT_EQ(short10.expectedCash, 30.0);
  EXPECT_EQ(short10.totalDiscounts, 2.5);
  EXPECT_EQ(short10.refundsCount, 0);
  EXPECT_EQ(short10.refundsTotal, 0.0);
  EXPECT_EQ(short10.closedByUserId, "mgr");
  EXPECT_EQ(short10.closedByUserName, "Mia");
  EXPECT_EQ(short10.closedAt, at);
  EXPECT_FALSE(short10.closeNote.has_value());
  EXPECT_EQ(closingOf(summary, 30.0, "ok", closer, at, "BRL").difference, 0.0);

  // A cash-out beyond the drawer makes the expected cash negative.
  EXPECT_EQ(computeShiftSummary("sh", {}, {movement(CashMovementType::cashOut, 10.0)}, 0.0, 2)
                .expectedCash,
            -10.0);
}

// Amounts with decimals summed as doubles carry binary noise (0.1 + 0.2 is
// 0.30000000000000004); the summary sums them exactly and the close stores
// each rounded to the currency's decimals, the difference taken between
// the rounded amounts.
TEST(ShiftFiguresTest, ClosingAmountsAreRoundedToTheCurrency) {
  const std::vector<Sale> sales = {
      paidSale(1, 0.1, {pay("cash", "Dinheiro", 0.1)}, 0.1),
      paidSale(2, 0.2, {pay("cash", "Dinheiro", 0.2)}, 0.2),
      paidSale(3, 52.66, {pay("card", "Visa", 52.66)}),
      paidSale(4, 52.66, {pay("card", "Visa", 52.66)})};
  const std::vector<CashMovement> movements = {movement(CashMovementType::cashIn, 0.7),
                                               movement(CashMovementType::cashIn, 0.1),
                                               movement(CashMovementType::cashOut, 0.3),
                                               movement(CashMovementType::cashOut, 0.6)};
  // Held to the millionth here; the close rounds.
  const ShiftSummary summary = computeShiftSummary("sh", sales, movements, 100.0, 6);
  EXPECT_EQ(summary.totalDiscounts, 0.3);
  const User closer{.id = "mgr", .name = "Mia"};
  const Instant at{std::chrono::seconds(1'700'000'000)};

  const ShiftClosing brl = closingOf(summary, 128.48, std::nullopt, closer, at, "BRL");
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
  const ShiftClosing jpy = closingOf(summary, 100.5, std::nullopt, closer, at, "JPY");
  EXPECT_EQ(jpy.expectedCash, 100.0);
  EXPECT_EQ(jpy.actualCash, 101.0);
  EXPECT_EQ(jpy.difference, 1.0);
  EXPECT_EQ(jpy.totalSales, 106.0);
}

}  // namespace
}  // namespace sorvanta
