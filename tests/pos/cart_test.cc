#include "pos/cart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sorvanta {
namespace {

const TaxSettings kExclusive16{.rate = 16, .type = TaxType::exclusive};
const TaxSettings kInclusive16{.rate = 16, .type = TaxType::inclusive};
const TaxSettings kNoTax{.rate = 0, .type = TaxType::exclusive};

Item product(const char* id, const char* name, double price) {
  return Item{.id = id, .name = name, .price = price};
}

Item weighed(const char* id, const char* name, double pricePerUnit,
             std::optional<UnitDisplay> unit) {
  return Item{.id = id,
              .name = name,
              .price = pricePerUnit,
              .soldBy = SoldBy::fraction,
              .unitDisplay = unit};
}

// A cart whose line ids are "L1", "L2", ...
struct NumberedCart {
  int next = 0;
  Cart cart{[this] { return "L" + std::to_string(++next); }};
};

// Records what the cart tells its observer.
struct Events : CartObserver {
  std::vector<std::string> log;
  void lineAboutToBeInserted(int i) override { log.push_back("+?" + std::to_string(i)); }
  void lineInserted(int i) override { log.push_back("+" + std::to_string(i)); }
  void lineAboutToBeRemoved(int i) override { log.push_back("-?" + std::to_string(i)); }
  void lineRemoved(int i) override { log.push_back("-" + std::to_string(i)); }
  void lineChanged(int i) override { log.push_back("~" + std::to_string(i)); }
  void linesAboutToBeReset() override { log.push_back("reset?"); }
  void linesReset() override { log.push_back("reset"); }
};

TEST(LineTaxTest, InclusiveAndExclusive) {
  struct Case {
    int64_t quantity;
    double price;
    TaxSettings tax;
    double expected;
  };
  const Case cases[] = {
      {1, 116, kInclusive16, 16},
      {1, 100, kExclusive16, 16},
      {3, 10, kExclusive16, 4.8},
      {2, 58, kInclusive16, 16},
      {1, 100, kNoTax, 0},
      {1, 10, {.rate = 7.5, .type = TaxType::inclusive}, 10 * 7.5 / 107.5},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(lineTax(c.quantity, c.price, c.tax), c.expected)
        << c.quantity << " x " << c.price;
  }
}

TEST(CartTest, TotalsWithTaxAndCartDiscounts) {
  struct Case {
    const char* name;
    double price;
    TaxSettings tax;
    std::optional<Discount> preset;
    double manual;
    CartTotals expected;  // paid 0
  };
  const Discount fixed200{.name = "200 off", .value = 200, .type = DiscountType::fixed};
  const Discount fixed5{.name = "5 off", .value = 5, .type = DiscountType::fixed};
  const Discount tenPercent{.name = "10%", .value = 10, .type = DiscountType::percentage};
  const Case cases[] = {
      {"inclusive", 116, kInclusive16, {}, 0, {116, 0, 0, 16, 116, 0, 116}},
      {"exclusive", 100, kExclusive16, {}, 0, {100, 0, 0, 16, 116, 0, 116}},
      {"percentage on exclusive", 50, kExclusive16, tenPercent, 0, {50, 0, 5, 8, 53, 0, 53}},
      {"fixed", 50, kExclusive16, fixed5, 0, {50, 0, 5, 8, 53, 0, 53}},
      {"manual", 50, kInclusive16, {}, 7.25, {50, 0, 7.25, 50 * 16.0 / 116, 42.75, 0, 42.75}},
      {"fixed above the subtotal", 100, kExclusive16, fixed200, 0, {100, 0, 200, 16, 0, 0, 0}},
      {"manual above the subtotal", 10, kNoTax, {}, 10.01, {10, 0, 10.01, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Cart cart;
    cart.addCustomItem("line", c.price, c.tax);
    if (c.preset) cart.setDiscountPreset(*c.preset);
    if (c.manual != 0) cart.setManualDiscount(c.manual);
    const CartTotals t = cart.totals(c.tax.type, "BRL");
    EXPECT_DOUBLE_EQ(t.subtotal, c.expected.subtotal) << c.name;
    EXPECT_DOUBLE_EQ(t.itemDiscountTotal, 0) << c.name;
    EXPECT_DOUBLE_EQ(t.cartDiscount, c.expected.cartDiscount) << c.name;
    EXPECT_DOUBLE_EQ(t.taxTotal, c.expected.taxTotal) << c.name;
    EXPECT_DOUBLE_EQ(t.total, c.expected.total) << c.name;
    EXPECT_DOUBLE_EQ(t.balanceDue, c.expected.balanceDue) << c.name;
  }
}

TEST(CartTest, OnlyTheTotalIsRoundedToTheCurrency) {
  struct Case {
    double price;
    const char* currency;
    double total;
  };
  const Case cases[] = {
      {1234.5, "JPY", 1235}, {1234.4, "JPY", 1234}, {0.125, "BRL", 0.13},   {1.005, "USD", 1.01},
      {2.675, "EUR", 2.68},  {2.675, "KWD", 2.675}, {1.0005, "KWD", 1.001}, {0.1 + 0.2, "BRL", 0.3},
  };
  for (const Case& c : cases) {
    Cart cart;
    cart.addCustomItem("x", c.price, kNoTax);
    EXPECT_DOUBLE_EQ(cart.totals(TaxType::exclusive, c.currency).total, c.total)
        << c.price << " " << c.currency;
  }
  // Subtotal and tax keep every decimal.
  Cart cart;
  cart.addCustomItem("x", 0.125, kExclusive16);
  const CartTotals t = cart.totals(TaxType::exclusive, "BRL");
  EXPECT_DOUBLE_EQ(t.subtotal, 0.125);
  EXPECT_DOUBLE_EQ(t.taxTotal, 0.02);
  EXPECT_DOUBLE_EQ(t.total, 0.15);  // 0.145 rounds up
}

TEST(CartTest, OneLinePerProductWithTaxOfItsWholeAmount) {
  NumberedCart c;
  Events events;
  c.cart.setObserver(&events);
  const Item soda = product("p1", "Soda", 5);
  for (int i = 0; i < 3; ++i) c.cart.addProduct(soda, kExclusive16);
  c.cart.addProduct(product("p2", "Bread", 1.5), kExclusive16);

  ASSERT_EQ(c.cart.lines().size(), 2u);
  const SaleItem& line = c.cart.lines()[0];
  EXPECT_EQ(line, (SaleItem{.id = "L1",
                            .productId = "p1",
                            .itemName = "Soda",
                            .price = 5,
                            .quantity = 3,
                            .discountAmount = 0,
                            .taxAmount = lineTax(3, 5, kExclusive16)}));
  EXPECT_EQ(c.cart.lines()[1].id, "L2");
  EXPECT_EQ(events.log, (std::vector<std::string>{"+?0", "+0", "~0", "~0", "+?1", "+1"}));
}

TEST(CartTest, RaisedLineKeepsItsPriceAndTaxFollowsIt) {
  // The product's price changed after the line was made: the line keeps its
  // price, and its tax stays the tax of the line's own amount.
  NumberedCart c;
  c.cart.addProduct(product("p1", "Soda", 5), kExclusive16);
  c.cart.addProduct(product("p1", "Soda", 6), kExclusive16);
  EXPECT_DOUBLE_EQ(c.cart.lines()[0].price, 5);
  EXPECT_DOUBLE_EQ(c.cart.lines()[0].taxAmount, lineTax(2, 5, kExclusive16));
  const CartTotals t = c.cart.totals(TaxType::exclusive, "BRL");
  EXPECT_DOUBLE_EQ(t.taxTotal, t.subtotal * 0.16);
}

TEST(CartTest, WeighedLinesAreNamedAndReplacedInPlace) {
  NumberedCart c;
  Events events;
  c.cart.setObserver(&events);
  const Item apples = weighed("p1", "Apples", 10, UnitDisplay::kg);
  c.cart.addProduct(product("p0", "Soda", 5), kNoTax);
  c.cart.addWeighedItem(apples, 1.5, kExclusive16);
  c.cart.addProduct(product("p2", "Bread", 2), kNoTax);

  EXPECT_EQ(c.cart.lines()[1], (SaleItem{.id = "L2",
                                         .productId = "p1",
                                         .itemName = "Apples (1.5 kg)",
                                         .price = 15,
                                         .quantity = 1,
                                         .discountAmount = 0,
                                         .taxAmount = 2.4,
                                         .fractionQty = 1.5}));

  c.cart.setLineQuantity(1, 2, kExclusive16);
  c.cart.addWeighedItem(apples, 0.5, kExclusive16);
  ASSERT_EQ(c.cart.lines().size(), 3u);
  EXPECT_EQ(c.cart.lines()[1], (SaleItem{.id = "L2",
                                         .productId = "p1",
                                         .itemName = "Apples (0.5 kg)",
                                         .price = 5,
                                         .quantity = 1,
                                         .discountAmount = 0,
                                         .taxAmount = 0.8,
                                         .fractionQty = 0.5}));
  EXPECT_EQ(events.log.back(), "~1");

  struct Case {
    std::optional<UnitDisplay> unit;
    double amount;
    const char* name;
  };
  const Case names[] = {{UnitDisplay::meter, 0.75, "Rope (0.75 m)"},
                        {UnitDisplay::liter, 2, "Rope (2 L)"},
                        {UnitDisplay::unit, 1.2345, "Rope (1.235 un)"},
                        {std::nullopt, 0.3, "Rope (0.3 kg)"}};
  for (const Case& n : names) {
    Cart cart;
    cart.addWeighedItem(weighed("r", "Rope", 1, n.unit), n.amount, kNoTax);
    EXPECT_EQ(cart.lines()[0].itemName, n.name);
  }
}

TEST(CartTest, LinesTypedInByHandNeverMerge) {
  NumberedCart c;
  c.cart.addCustomItem("Bag", 0.5, kNoTax);
  c.cart.addCustomItem("Bag", 0.5, kNoTax);
  ASSERT_EQ(c.cart.lines().size(), 2u);
  EXPECT_EQ(c.cart.lines()[0].productId, "");
  EXPECT_EQ(c.cart.lines()[1].id, "L2");
  EXPECT_EQ(c.cart.lines()[1].quantity, 1);
}

TEST(CartTest, QuantityChangesAndRemovals) {
  NumberedCart c;
  Events events;
  c.cart.addProduct(product("p1", "Soda", 5), kExclusive16);
  c.cart.addProduct(product("p2", "Bread", 2), kExclusive16);
  c.cart.setObserver(&events);

  c.cart.setLineQuantity(0, 4, kInclusive16);
  EXPECT_EQ(c.cart.lines()[0].quantity, 4);
  EXPECT_DOUBLE_EQ(c.cart.lines()[0].taxAmount, lineTax(4, 5, kInclusive16));
  c.cart.setLineQuantity(7, 1, kNoTax);  // no such line
  c.cart.setLineQuantity(-1, 1, kNoTax);
  c.cart.removeLine(2);
  c.cart.setLineQuantity(0, 0, kNoTax);
  ASSERT_EQ(c.cart.lines().size(), 1u);
  EXPECT_EQ(c.cart.lines()[0].productId, "p2");
  c.cart.setLineQuantity(0, -3, kNoTax);
  EXPECT_TRUE(c.cart.empty());
  EXPECT_EQ(events.log, (std::vector<std::string>{"~0", "-?0", "-0", "-?0", "-0"}));
}

TEST(CartTest, TaxSettingsChangedLaterLeaveLinesUntilTheirQuantityChanges) {
  Cart cart;
  cart.addProduct(product("p1", "Soda", 100), kExclusive16);
  const TaxSettings raised{.rate = 20, .type = TaxType::exclusive};
  cart.addProduct(product("p2", "Bread", 100), raised);
  EXPECT_DOUBLE_EQ(cart.lines()[0].taxAmount, 16);
  EXPECT_DOUBLE_EQ(cart.lines()[1].taxAmount, 20);
  cart.setLineQuantity(0, 1, raised);
  EXPECT_DOUBLE_EQ(cart.lines()[0].taxAmount, 20);
}

TEST(CartTest, DiscountIsPresetOrTypedNeverBoth) {
  Cart cart;
  cart.addCustomItem("x", 100, kNoTax);
  const Discount preset{.id = "d1", .name = "10%", .value = 10, .type = DiscountType::percentage};
  cart.setManualDiscount(30);
  EXPECT_TRUE(cart.hasDiscount());
  cart.setDiscountPreset(preset);
  EXPECT_DOUBLE_EQ(cart.manualDiscount(), 0);
  EXPECT_DOUBLE_EQ(cart.totals(TaxType::exclusive, "BRL").cartDiscount, 10);
  cart.setManualDiscount(12);
  EXPECT_FALSE(cart.discountPreset().has_value());
  EXPECT_DOUBLE_EQ(cart.totals(TaxType::exclusive, "BRL").total, 88);
  cart.clearDiscount();
  EXPECT_FALSE(cart.hasDiscount());
  cart.setManualDiscount(0);
  EXPECT_FALSE(cart.hasDiscount());
}

TEST(CartTest, PaymentsAndBalance) {
  Cart cart;
  cart.addCustomItem("x", 10, kNoTax);
  cart.addPayment("cash", "Dinheiro", 0);
  cart.addPayment("cash", "Dinheiro", -5);
  EXPECT_TRUE(cart.payments().empty());
  cart.addPayment("cash", "Dinheiro", 9.995);
  ASSERT_EQ(cart.payments().size(), 1u);
  EXPECT_EQ(cart.payments()[0],
            (PaymentSummary{.type = "cash", .name = "Dinheiro", .amount = 9.995}));
  const CartTotals t = cart.totals(TaxType::exclusive, "BRL");
  EXPECT_DOUBLE_EQ(t.paidAmount, 9.995);
  EXPECT_NEAR(t.balanceDue, 0.005, 1e-12);
  cart.clearPayments();
  EXPECT_DOUBLE_EQ(cart.totals(TaxType::exclusive, "BRL").balanceDue, 10);
}

TEST(CartTest, ClearEmptiesTheSaleButNotTheIds) {
  NumberedCart c;
  Events events;
  c.cart.addProduct(product("p1", "Soda", 5), kNoTax);
  c.cart.setManualDiscount(1);
  c.cart.addPayment("card", "Visa", 4);
  c.cart.setCustomer(Customer{.id = "c1", .name = "Rita"});
  c.cart.setNotes("gift");
  c.cart.setObserver(&events);
  c.cart.clear();
  EXPECT_TRUE(c.cart.empty());
  EXPECT_TRUE(c.cart.payments().empty());
  EXPECT_FALSE(c.cart.hasDiscount());
  EXPECT_FALSE(c.cart.customer().has_value());
  EXPECT_EQ(c.cart.notes(), "");
  EXPECT_EQ(events.log, (std::vector<std::string>{"reset?", "reset"}));
  c.cart.addProduct(product("p1", "Soda", 5), kNoTax);
  EXPECT_EQ(c.cart.lines()[0].id, "L2");
}

}  // namespace
}  // namespace sorvanta
