// What is still refundable of a sale's lines, the money of a refund
// record, the stock a line puts back, and the status texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include "data/sales_money.h"
#include "pos/cart.h"
#include "sales/refund_lines.h"
#include "sales/sale_texts.h"
#include "ui/formatting.h"
#include "ui/money.h"

namespace sorvanta {
namespace {

SaleItem item(const char* productId, const char* name, double price, int64_t quantity) {
  return SaleItem{.id = "l", .productId = productId, .itemName = name, .price = price,
                  .quantity = quantity};
}

Sale saleOf(std::vector<SaleItem> lines, double total, double discount = 0, double tax = 0) {
  Sale s{.items = std::move(lines), .discountTotal = discount, .taxTotal = tax, .total = total};
  for (const SaleItem& l : s.items) s.subtotal += l.price * static_cast<double>(l.quantity);
  return s;
}

Sale refundOf(std::vector<SaleItem> lines, double total = 0) {
  return Sale{.items = std::move(lines), .total = total, .status = SaleStatus::refunded};
}

TEST(RefundLines, RefundableQuantitiesPerLine) {
  const SaleItem bread = item("p1", "Bread", 2.5, 3);
  const SaleItem wrap = item("", "Gift wrap", 3, 1);
  const SaleItem delivery = item("", "Delivery", 7, 1);
  const SaleItem wrapAgain = item("", "Gift wrap", 3, 2);  // same name and price: one pool
  struct Case {
    const char* name;
    std::vector<SaleItem> refunded;
    std::vector<int64_t> left;
  };
  const Sale sale = saleOf({bread, wrap, delivery, wrapAgain}, 0);
  const Case cases[] = {
      {"nothing refunded", {}, {3, 1, 1, 2}},
      {"1 of 3 breads", {item("p1", "Bread", 2.5, 1)}, {2, 1, 1, 2}},
      {"more than sold clamps to 0", {item("p1", "Bread", 2.5, 9)}, {0, 1, 1, 2}},
      {"one inline line leaves the other", {item("", "Delivery", 7, 1)}, {3, 1, 0, 2}},
      {"a shared key fills its first line first", {item("", "Gift wrap", 3, 2)}, {3, 0, 1, 1}},
      {"an inline line of another price is another line",
       {item("", "Delivery", 8, 1)},
       {3, 1, 1, 2}},
      // Refunds of a peer's planting: their sum stays past every line's.
      {"refunded quantities past the 64-bit range",
       {item("p1", "Bread", 2.5, std::numeric_limits<int64_t>::max()), item("p1", "Bread", 2.5, 2)},
       {0, 1, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(refundableQuantities(sale, refundedQuantities({refundOf(c.refunded)})), c.left);
  }
  EXPECT_FALSE(allLinesRefunded(sale, {refundOf({item("p1", "Bread", 2.5, 3)})}));
  EXPECT_TRUE(allLinesRefunded(sale, {refundOf({item("p1", "Bread", 2.5, 3), item("", "Gift wrap", 3, 3)}),
                                      refundOf({item("", "Delivery", 7, 1)})}));
  EXPECT_TRUE(allLinesRefunded(saleOf({}, 0), {}));
}

TEST(RefundLines, RefundMoneyFollowsTheSalesTotalAndTheLastTakesTheRest) {
  // 10.00 x 1 and 5.00 x 2, cart discount 2.00: total 18.00.
  const Sale sale = saleOf({item("a", "A", 10, 1), item("b", "B", 5, 2)}, 18, 2);
  const RefundAmounts first = refundAmounts(sale, {item("a", "A", 10, 1)}, {}, false, "BRL");
  EXPECT_EQ(first, (RefundAmounts{.subtotal = 10, .discountTotal = 1, .taxTotal = 0, .total = 9}));
  const RefundAmounts rest =
      refundAmounts(sale, {item("b", "B", 5, 2)}, {refundOf({}, first.total)}, true, "BRL");
  EXPECT_DOUBLE_EQ(rest.total, 9);

  // Thirds that do not round evenly: each refund hands back its share of
  // all refunded so far, rounded once, less what was handed back before;
  // the last takes what is left.
  const Sale thirds = saleOf({item("a", "A", 1, 3)}, 1.00, 2.00);
  std::vector<double> amounts;
  std::vector<Sale> earlier;
  for (int i = 0; i < 3; ++i) {
    const RefundAmounts a = refundAmounts(thirds, {item("a", "A", 1, 1)}, earlier, i == 2, "BRL");
    amounts.push_back(a.total);
    earlier.push_back(refundOf({item("a", "A", 1, 1)}, a.total));
  }
  EXPECT_EQ(amounts, (std::vector<double>{0.33, 0.34, 0.33}));

  // Tax added to the total (16 % on 100): the record adds up the same way.
  const Sale taxed = saleOf({item("a", "A", 50, 2)}, 116, 0, 16);
  const RefundAmounts half = refundAmounts(taxed, {item("a", "A", 50, 1)}, {}, false, "BRL");
  EXPECT_DOUBLE_EQ(half.total, 58);
  EXPECT_DOUBLE_EQ(half.taxTotal, 8);
  EXPECT_NEAR(half.subtotal - half.discountTotal + half.taxTotal, half.total, 1e-9);
}

// 3 x 1.00 and a free gift with 1.00 off: 2.00. Given back one unit at a
// time and then the gift, the refunds hand back 2.00 in all and none is
// negative; the gift alone hands back 0.00.
TEST(RefundLines, ThreeUnitsAndAFreeGiftGiveBackExactlyTheTotal) {
  const SaleItem unit = item("u", "Unit", 1.00, 3);
  const SaleItem gift = item("g", "Gift", 0.00, 1);
  const Sale sale = saleOf({unit, gift}, 2.00, 1.00);
  struct Step {
    std::vector<SaleItem> lines;
    bool last;
    double amount;
  };
  const Step orders[][4] = {
      {{{item("u", "Unit", 1, 1)}, false, 0.67},
       {{item("u", "Unit", 1, 1)}, false, 0.66},
       {{item("u", "Unit", 1, 1)}, false, 0.67},
       {{item("g", "Gift", 0, 1)}, true, 0.00}},
      {{{item("g", "Gift", 0, 1)}, false, 0.00},
       {{item("u", "Unit", 1, 1)}, false, 0.67},
       {{item("u", "Unit", 1, 1)}, false, 0.66},
       {{item("u", "Unit", 1, 1)}, true, 0.67}},
  };
  for (const auto& steps : orders) {
    std::vector<Sale> earlier;
    double given = 0;
    for (const Step& step : steps) {
      const RefundAmounts a = refundAmounts(sale, step.lines, earlier, step.last, "BRL");
      EXPECT_EQ(a.total, step.amount);
      EXPECT_GE(a.total, 0.0);
      given = ExactAmount::of(given + a.total).rounded(2);
      earlier.push_back(refundOf(step.lines, a.total));
    }
    EXPECT_EQ(given, 2.00);
  }
}

// Carts of every kind (free lines, weighed lines, cart discounts fixed and
// in percent, tax added and included, other currencies) refunded in random
// parts: every refund hands back 0 or more, the refunds never hand back
// more than the sale took, and once every line is refunded exactly its
// total.
TEST(RefundLines, RefundsOfAnyCartInAnyPartsSumToItsTotal) {
  std::mt19937 random(20240908);
  const auto pick = [&random](int from, int to) {
    return std::uniform_int_distribution<int>(from, to)(random);
  };
  const char* currencies[] = {"BRL", "JPY", "KWD"};
  for (int cart = 0; cart < 3000; ++cart) {
    SCOPED_TRACE(cart);
    const char* currency = currencies[pick(0, 2)];
    const int decimals = currencyDecimalsFor(std::string_view(currency));
    const TaxSettings tax{.rate = pick(0, 2) == 0 ? 0.0 : pick(0, 200) / 10.0,
                          .type = pick(0, 1) ? TaxType::exclusive : TaxType::inclusive};
    int n = 0;
    Cart c([&n] { return "line" + std::to_string(n++); });
    const int lines = pick(1, 6);
    for (int i = 0; i < lines; ++i) {
      Item product{.id = "p" + std::to_string(i), .name = "P" + std::to_string(i),
                   .price = pick(0, 5) == 0 ? 0.0 : pick(1, 99999) / 100.0};
      if (pick(0, 3) == 0) {
        c.addWeighedItem(product, pick(1, 3000) / 1000.0, tax);
      } else {
        const int quantity = pick(1, 7);
        for (int q = 0; q < quantity; ++q) c.addProduct(product, tax);
      }
    }
    const int discount = pick(0, 2);
    if (discount == 1) {
      c.setDiscountPreset(Discount{.value = double(pick(1, 50)), .type = DiscountType::percentage});
    }
    if (discount == 2) c.setManualDiscount(pick(1, 2000) / 100.0);
    const CartTotals totals = c.totals(tax.type, currency);
    Sale sale{.items = c.lines(), .subtotal = totals.subtotal,
              .discountTotal = totals.itemDiscountTotal + totals.cartDiscount,
              .taxTotal = totals.taxTotal, .total = totals.total};
    const ExactAmount total = ExactAmount::of(sale.total);

    std::vector<Sale> earlier;
    ExactAmount given;
    for (int round = 0;; ++round) {
      std::vector<int64_t> left = refundableQuantities(sale, refundedQuantities(earlier));
      std::vector<SaleItem> refund;
      for (size_t i = 0; i < left.size(); ++i) {
        if (left[i] == 0 || pick(0, 2) == 0) continue;
        SaleItem line = sale.items[i];
        line.quantity = pick(1, int(left[i]));
        left[i] -= line.quantity;
        refund.push_back(line);
      }
      if (refund.empty()) continue;
      const bool last = std::all_of(left.begin(), left.end(), [](int64_t q) { return q == 0; });
      const RefundAmounts a = refundAmounts(sale, refund, earlier, last, currency);
      const ExactAmount amount = ExactAmount::of(a.total);
      ASSERT_GE(amount, ExactAmount()) << round;
      ASSERT_EQ(amount, amount.roundedTo(decimals)) << "a whole amount of the currency";
      given += amount;
      ASSERT_LE(given, total) << round;
      earlier.push_back(refundOf(refund, a.total));
      if (last) break;
    }
    EXPECT_EQ(given, total);
  }
}

TEST(RefundLines, RestockMirrorsCheckout) {
  struct Case {
    int64_t quantity;
    std::optional<double> fraction;
    std::optional<UnitDisplay> unit;
    int64_t back;
  };
  const Case cases[] = {
      {3, std::nullopt, std::nullopt, 3},
      {1, 0.75, UnitDisplay::kg, 750},
      {2, 0.75, UnitDisplay::kg, 1500},
      {1, 1.5, UnitDisplay::meter, 150},
      {1, 2.0, std::nullopt, 2},
  };
  for (const Case& c : cases) {
    SaleItem line = item("p", "P", 1, c.quantity);
    line.fractionQty = c.fraction;
    EXPECT_EQ(restockQuantity(line, c.unit), c.back) << c.quantity;
  }
}

TEST(RefundLines, StatusTexts) {
  struct Case {
    SaleStatus status;
    const char* key;
    const char* name;
  };
  for (const Case& c : {Case{SaleStatus::paid, "sale.status_paid", "PAID"},
                        Case{SaleStatus::refunded, "sale.status_refunded", "REFUNDED"},
                        Case{SaleStatus::partialRefunded, "sale.status_partial_refund",
                             "PARTIALREFUNDED"}}) {
    EXPECT_STREQ(statusLabelKey(c.status), c.key);
    EXPECT_EQ(statusName(c.status), QString::fromLatin1(c.name));
  }
}

}  // namespace
}  // namespace sorvanta
