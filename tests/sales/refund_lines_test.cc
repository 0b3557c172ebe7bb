// What is still refundable of a sale's lines, the money of a refund
// record, the stock a line puts back, and the status texts.
#include <gtest/gtest.h>

#include <limits>

#include "sales/refund_lines.h"
#include "sales/sale_texts.h"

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

  // Thirds that do not round evenly: the last refund takes the cent left.
  const Sale thirds = saleOf({item("a", "A", 1, 3)}, 1.00, 2.00);
  double given = 0;
  std::vector<Sale> earlier;
  for (int i = 0; i < 3; ++i) {
    const RefundAmounts a = refundAmounts(thirds, {item("a", "A", 1, 1)}, earlier, i == 2, "BRL");
    given += a.total;
    earlier.push_back(refundOf({}, a.total));
  }
  EXPECT_NEAR(given, 1.00, 1e-9);

  // Tax added to the total (16 % on 100): the record adds up the same way.
  const Sale taxed = saleOf({item("a", "A", 50, 2)}, 116, 0, 16);
  const RefundAmounts half = refundAmounts(taxed, {item("a", "A", 50, 1)}, {}, false, "BRL");
  EXPECT_DOUBLE_EQ(half.total, 58);
  EXPECT_DOUBLE_EQ(half.taxTotal, 8);
  EXPECT_NEAR(half.subtotal - half.discountTotal + half.taxTotal, half.total, 1e-9);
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
