// The money rule: exact amounts, how a refund hands money back, and a
// shift's figures on the days that matter (a shop's day of sales and
// refunds, a refund in a later shift, a sale paid two ways, a weighed
// refund, records stored before refunds named their shift).
#include "data/sales_money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "data/shift_summary.h"
#include "record_test_support.h"

namespace sorvanta {
namespace {

using testing::local;

PaymentSummary pay(const char* type, const char* name, double amount) {
  return PaymentSummary{.type = type, .name = name, .amount = amount};
}

SaleItem line(const char* productId, double price, int64_t quantity,
              std::optional<double> fraction = std::nullopt) {
  return SaleItem{.id = std::string("l-") + productId, .productId = productId,
                  .itemName = productId, .price = price, .quantity = quantity,
                  .fractionQty = fraction};
}

// A sale of `shiftId` numbered `number`.
Sale sale(const char* number, const char* shiftId, double total,
          std::vector<PaymentSummary> payments, SaleStatus status = SaleStatus::paid,
          double discount = 0.0, std::vector<SaleItem> lines = {}) {
  Sale s{.id = std::string("id-") + number, .saleNumber = number, .storeId = "st",
         .shiftId = shiftId, .userId = "u", .userName = "Bia", .items = std::move(lines),
         .payments = std::move(payments), .discountTotal = discount, .total = total,
         .status = status, .createdAt = local(2024, 3, 5, 10)};
  for (const SaleItem& l : s.items) s.subtotal += l.price * static_cast<double>(l.quantity);
  return s;
}

// A refund record of `original` handing back `total`, made in `madeIn`
// (none: stored before the field), `minute` minutes after 11:00.
Sale refundRecord(const char* number, const Sale& original, double total,
                  std::optional<std::string> madeIn, int minute = 0,
                  std::vector<SaleItem> lines = {}) {
  Sale r{.id = std::string("id-") + number, .saleNumber = number,
         .originalSaleNumber = original.saleNumber, .storeId = "st", .shiftId = original.shiftId,
         .userId = "u", .userName = "Bia", .items = std::move(lines), .total = total,
         .status = SaleStatus::refunded, .createdAt = local(2024, 3, 5, 11, minute),
         .refundShiftId = std::move(madeIn)};
  for (const SaleItem& l : r.items) r.subtotal += l.price * static_cast<double>(l.quantity);
  return r;
}

// A sale refunded in full in `madeIn`.
Sale refundedInFull(Sale s, std::optional<std::string> madeIn) {
  s.status = SaleStatus::refunded;
  s.refundShiftId = std::move(madeIn);
  return s;
}

CashMovement movement(CashMovementType type, double amount) {
  return CashMovement{.id = "cm", .shiftId = "S1", .type = type, .amount = amount, .userId = "u",
                      .userName = "Bia"};
}

class SalesMoneyTest : public testing::RecordsTest {};

TEST_F(SalesMoneyTest, ExactAmountsRoundOnceHalvesAwayFromZero) {
  struct Case {
    double amount;
    int decimals;
    double rounded;
  } const cases[] = {
      {2.675, 2, 2.68},  {1.005, 2, 1.01},    {-0.005, 2, -0.01}, {12.5, 0, 13.0},
      {0.1 + 0.2, 2, 0.3}, {1234.5675, 3, 1234.568}, {-0.0004, 2, 0.0}, {7.0, 2, 7.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExactAmount::of(c.amount).rounded(c.decimals), c.rounded) << c.amount;
  }
  // Ten thousand sales of 0.10 sum to 1000.00, not 999.9999999999831.
  ExactAmount sum;
  for (int i = 0; i < 10000; ++i) sum += ExactAmount::of(0.1);
  EXPECT_EQ(sum.rounded(2), 1000.0);
  EXPECT_EQ((ExactAmount::of(50.02) - ExactAmount::of(3.15)).rounded(2), 46.87);
  EXPECT_EQ(ExactAmount::of(2.0).scaled(ExactAmount::of(1.0), ExactAmount::of(3.0)).rounded(6),
            0.666667);
  EXPECT_EQ(ExactAmount::of(2.0).scaled(ExactAmount::of(1.0), ExactAmount()), ExactAmount());
  EXPECT_EQ(ExactAmount::of(std::nan("")), ExactAmount());
}

TEST_F(SalesMoneyTest, ARefundHandsBackCashFirstUpToTheCashTaken) {
  const std::vector<PaymentSummary> halfAndHalf = {pay("card", "Visa", 20.0),
                                                   pay("cash", "Dinheiro", 20.0)};
  struct Case {
    const char* name;
    std::vector<PaymentSummary> payments;
    double before;
    double amount;
    std::vector<PaymentAmount> out;
  } const cases[] = {
      {"cash sale", {pay("cash", "Dinheiro", 37.17)}, 0, 3.15,
       {{"cash", "Dinheiro", ExactAmount::of(3.15)}}},
      {"card sale", {pay("card", "Cartao", 29.9)}, 0, 29.9,
       {{"card", "Cartao", ExactAmount::of(29.9)}}},
      {"two ways, within the cash", halfAndHalf, 0, 15,
       {{"cash", "Dinheiro", ExactAmount::of(15)}}},
      {"two ways, past the cash", halfAndHalf, 15, 10,
       {{"cash", "Dinheiro", ExactAmount::of(5)}, {"card", "Visa", ExactAmount::of(5)}}},
      {"two ways, the rest", halfAndHalf, 25, 15, {{"card", "Visa", ExactAmount::of(15)}}},
      {"more than was taken goes back in cash", {pay("card", "Cartao", 2.0)}, 1.34, 0.67,
       {{"card", "Cartao", ExactAmount::of(0.66)}, {"cash", "Cash", ExactAmount::of(0.01)}}},
      {"a sale that took nothing", {}, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(handBack(c.payments, ExactAmount::of(c.before), ExactAmount::of(c.amount)), c.out);
  }
}

// The shop day: float 150.00; a card sale of 29.90 refunded in full; a
// weighed and a measured product for 12.85 in cash; 41.30 of goods less a
// 10 % cart discount (37.17, a customer's, paid with 50.00 in cash), of
// which one 3.50 item is given back in cash: 3.15 after the discount.
struct ShopDay {
  Sale card = refundedInFull(sale("A", "S1", 29.90, {pay("card", "Cartao", 29.90)}), "S1");
  Sale weighed = sale("B", "S1", 12.85, {pay("cash", "Dinheiro", 12.85)}, SaleStatus::paid, 0,
                      {line("cheese", 10.15, 1, 0.35), line("ribbon", 2.70, 1, 1.5)});
  Sale discounted = sale("C", "S1", 37.17, {pay("cash", "Dinheiro", 37.17)},
                         SaleStatus::partialRefunded, 4.13,
                         {line("soap", 3.50, 2), line("wine", 34.30, 1)});
  Sale refund = refundRecord("R", discounted, 3.15, "S1", 0, {line("soap", 3.50, 1)});

  ShopDay() {
    refund.discountTotal = 0.35;  // its share of the discount, as stored
  }
  std::vector<Sale> records() const { return {refund, discounted, weighed, card}; }
};

TEST_F(SalesMoneyTest, AShiftsFiguresByTheRule) {
  const ShopDay day;
  const Sale cashSale = sale("D", "S1", 20.00, {pay("cash", "Dinheiro", 20.00)});
  const Sale twoWays = sale("E", "S1", 40.00,
                            {pay("card", "Visa", 20.0), pay("cash", "Dinheiro", 20.0)},
                            SaleStatus::refunded);
  const Sale weighed = sale("F", "S1", 11.25, {pay("cash", "Dinheiro", 11.25)},
                            SaleStatus::refunded, 0,
                            {line("cheese", 9.25015, 1, 1.235), line("bag", 1.00, 2)});
  struct Case {
    const char* name;
    std::string shift;
    std::vector<Sale> records;
    std::vector<CashMovement> movements;
    double opening;
    ShiftSummary expected;
  };
  const Case cases[] = {
      {"the shop day",
       "S1",
       day.records(),
       {},
       150.0,
       {.salesCount = 3, .salesTotal = 79.92, .refundsCount = 2, .refundsTotal = 33.05,
        .netSales = 46.87, .totalDiscounts = 4.13,
        .paymentBreakdown = {{"cash", "Cash", 46.87}, {"card", "Card", 0.0}},
        .openingCash = 150.0, .expectedCash = 196.87}},
      {"a cash sale refunded in full in a later shift: its own shift keeps it",
       "S1",
       {refundedInFull(cashSale, "S2")},
       {},
       100.0,
       {.salesCount = 1, .salesTotal = 20.0, .netSales = 20.0,
        .paymentBreakdown = {{"cash", "Cash", 20.0}}, .openingCash = 100.0, .expectedCash = 120.0}},
      {"... and the later shift hands its cash back",
       "S2",
       {refundedInFull(cashSale, "S2")},
       {movement(CashMovementType::cashIn, 5.0)},
       100.0,
       {.refundsCount = 1, .refundsTotal = 20.0, .netSales = -20.0,
        .paymentBreakdown = {{"cash", "Cash", -20.0}}, .cashIn = 5.0, .openingCash = 100.0,
        .expectedCash = 85.0}},
      {"half cash, half card, refunded in three parts",
       "S1",
       {refundRecord("E1", twoWays, 15.0, "S1", 1), refundRecord("E2", twoWays, 10.0, "S1", 2),
        refundRecord("E3", twoWays, 15.0, "S1", 3), twoWays},
       {},
       50.0,
       {.salesCount = 1, .salesTotal = 40.0, .refundsCount = 3, .refundsTotal = 40.0,
        .paymentBreakdown = {{"card", "Card", 0.0}, {"cash", "Cash", 0.0}}, .openingCash = 50.0,
        .expectedCash = 50.0}},
      {"half cash, half card, the second part refunded in another shift",
       "S1",
       {refundRecord("E1", twoWays, 15.0, "S1", 1), refundRecord("E2", twoWays, 10.0, "S2", 2),
        twoWays},
       {},
       50.0,
       {.salesCount = 1, .salesTotal = 40.0, .refundsCount = 1, .refundsTotal = 15.0,
        .netSales = 25.0, .paymentBreakdown = {{"card", "Card", 20.0}, {"cash", "Cash", 5.0}},
        .openingCash = 50.0, .expectedCash = 55.0}},
      {"a weighed line given back, then the rest",
       "S1",
       {refundRecord("F1", weighed, 9.25, "S1", 1, {line("cheese", 9.25015, 1, 1.235)}),
        refundRecord("F2", weighed, 2.00, "S1", 2, {line("bag", 1.00, 2)}), weighed},
       {},
       0.0,
       {.salesCount = 1, .salesTotal = 11.25, .refundsCount = 2, .refundsTotal = 11.25,
        .paymentBreakdown = {{"cash", "Cash", 0.0}}}},
      {"records stored before refunds named their shift count in the sale's shift",
       "S1",
       {refundRecord("OLD", day.discounted, 3.15, std::nullopt), day.discounted,
        refundedInFull(day.weighed, std::nullopt)},
       {},
       0.0,
       {.salesCount = 2, .salesTotal = 50.02, .refundsCount = 2, .refundsTotal = 16.0,
        .netSales = 34.02, .totalDiscounts = 4.13, .paymentBreakdown = {{"cash", "Cash", 34.02}},
        .expectedCash = 34.02}},
      {"a refund made where no shift was open counts in no drawer",
       "S1",
       {refundRecord("NONE", day.discounted, 3.15, ""), day.discounted},
       {},
       0.0,
       {.salesCount = 1, .salesTotal = 37.17, .netSales = 37.17, .totalDiscounts = 4.13,
        .paymentBreakdown = {{"cash", "Cash", 37.17}}, .expectedCash = 37.17}},
      {"a refund of a sale not at hand hands back cash",
       "S1",
       {refundRecord("LOST", sale("GONE", "S0", 9.0, {}), 9.0, "S1")},
       {movement(CashMovementType::cashIn, 20.0), movement(CashMovementType::cashOut, 1.5)},
       10.0,
       {.refundsCount = 1, .refundsTotal = 9.0, .netSales = -9.0,
        .paymentBreakdown = {{"cash", "Cash", -9.0}}, .cashIn = 20.0, .cashOut = 1.5,
        .openingCash = 10.0, .expectedCash = 19.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(computeShiftSummary(c.shift, c.records, c.movements, c.opening, 2), c.expected);
  }
  // A record read twice (by two of the shift's queries) counts once.
  std::vector<Sale> twice = day.records();
  twice.push_back(day.refund);
  twice.push_back(day.card);
  EXPECT_EQ(computeShiftSummary("S1", twice, {}, 150.0, 2).expectedCash, 196.87);
}

TEST_F(SalesMoneyTest, ASetOfSalesCountsWhatTheyKept) {
  // The customer of the shop day: 37.17 less the 3.15 given back.
  const ShopDay day;
  MoneyTally customer;
  addSalesWithRefunds(customer, {day.discounted, day.refund});
  EXPECT_EQ(customer.salesCount(), 1);
  EXPECT_EQ(customer.net().rounded(2), 34.02);
  EXPECT_EQ(customer.discounts().rounded(2), 4.13);

  // The whole day: 46.87 net of 79.92 sold; each method what it kept.
  MoneyTally all;
  addSalesWithRefunds(all, day.records());
  EXPECT_EQ(all.salesCount(), 3);
  EXPECT_EQ(all.gross().rounded(2), 79.92);
  EXPECT_EQ(all.givenBack().rounded(2), 33.05);
  EXPECT_EQ(all.net().rounded(2), 46.87);
  EXPECT_EQ(all.discounts().rounded(2), 4.13);
  EXPECT_EQ(all.byName(2), (std::vector<PaymentSummary>{{"cash", "Dinheiro", 46.87},
                                                        {"card", "Cartao", 0.0}}));
}

TEST_F(SalesMoneyTest, RefundAmountsShareTheTotalAndNeverGoPastIt) {
  // 3 x 1.00 and a free gift, 1.00 off: 2.00. One unit at a time, then
  // the gift: 0.67, 0.66, 0.67, 0.00.
  const ExactAmount total = ExactAmount::of(2.0);
  const ExactAmount subtotal = ExactAmount::of(3.0);
  std::vector<double> refunds;
  ExactAmount given;
  for (int unit = 1; unit <= 4; ++unit) {
    const ExactAmount value = ExactAmount::of(std::min(unit, 3));
    const ExactAmount amount = refundAmount(total, subtotal, value, given, unit == 4, 2);
    refunds.push_back(amount.rounded(2));
    given += amount;
  }
  EXPECT_EQ(refunds, (std::vector<double>{0.67, 0.66, 0.67, 0.0}));
  EXPECT_EQ(given, total);
  // The gift first: nothing to hand back, and the last unit takes the rest.
  EXPECT_EQ(refundAmount(total, subtotal, ExactAmount(), ExactAmount(), false, 2), ExactAmount());
  // Earlier refunds that handed back too much (before this rule): the
  // next ones hand back nothing, never a negative amount.
  EXPECT_EQ(refundAmount(total, subtotal, ExactAmount::of(2.0), ExactAmount::of(2.01), false, 2),
            ExactAmount());
  EXPECT_EQ(refundAmount(total, subtotal, ExactAmount::of(3.0), ExactAmount::of(2.01), true, 2),
            ExactAmount());
  // Lines worth more than the subtotal say still give back no more than the total.
  EXPECT_EQ(refundAmount(total, subtotal, ExactAmount::of(6.0), ExactAmount(), false, 2), total);
}

}  // namespace
}  // namespace sorvanta
