#include "ui/amount_text.h"

#include <gtest/gtest.h>

namespace sorvanta {
namespace {

TEST(AmountTextTest, ReadsDigitsWithOnePointAndNothingElse) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"12", 12.0},   {"12.", 12.0},  {".5", 0.5},       {"0.50", 0.5},     {" 7 ", 7.0},
      {"", {}},       {".", {}},      {"1.2.3", {}},     {"12,5", {}},      {"-1", {}},
      {"1e5", {}},    {"nan", {}},    {"0x10", {}},      {"\xd9\xa3", {}},  {"87.30", 87.3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readAmountText(c.text), c.value) << '"' << c.text << '"';
  }
  EXPECT_EQ(amountOrZero("1.2.3"), 0.0);
  EXPECT_EQ(amountOrZero("24.99"), 24.99);
}

TEST(AmountTextTest, FiltersAndLimitsTypedText) {
  EXPECT_EQ(keepAmountCharacters("R$ 1,2a.5%"), "12.5");
  struct Case {
    const char* text;
    int decimals;
    const char* kept;
  };
  const Case cases[] = {
      {"12.345", 2, "12.34"}, {"12.3.", 2, "12.3"}, {"1.2.3", 2, "1.2"}, {"a12", 2, ""},
      {".999", 2, ".99"},     {"12", 2, "12"},      {"5.", 0, "5."},     {"1.2345", 3, "1.234"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(limitAmountText(c.text, c.decimals), c.kept) << c.text;
  }
}

TEST(AmountTextTest, FixedDecimalsRoundHalfAwayFromZero) {
  EXPECT_EQ(fixedDecimalsText(25, 2), "25.00");
  EXPECT_EQ(fixedDecimalsText(87.3, 2), "87.30");
  EXPECT_EQ(fixedDecimalsText(1.234, 2), "1.23");
  EXPECT_EQ(fixedDecimalsText(1.235, 2), "1.24");
  EXPECT_EQ(fixedDecimalsText(12.5, 0), "13");
  EXPECT_EQ(fixedDecimalsText(-0.001, 2), "0.00");
  EXPECT_EQ(formatMoneyText(12.700000000000003, CurrencyFormat{"BRL", "R$"}), "R$12.70");
}

}  // namespace
}  // namespace sorvanta
