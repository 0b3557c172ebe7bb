#include "ui/amount_text.h"

#include <gtest/gtest.h>

namespace sorvanta {
namespace {

TEST(AmountTextTest, ReadsDigitsWithOneSeparatorAndNothingElse) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"12", 12.0},   {"12.", 12.0},  {".5", 0.5},       {"0.50", 0.5},     {" 7 ", 7.0},
      {"", {}},       {".", {}},      {"1.2.3", {}},     {"-1", {}},        {"1e5", {}},
      {"nan", {}},    {"0x10", {}},   {"\xd9\xa3", {}},  {"87.30", 87.3},
      // A comma is the decimal separator too; two separators are no number.
      {"12,5", 12.5}, {"2,50", 2.5},  {",5", 0.5},       {"7,", 7.0},       {",", {}},
      {"1.234,50", {}}, {"1,234.50", {}}, {"1,2,3", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readAmountText(c.text), c.value) << '"' << c.text << '"';
  }
  EXPECT_EQ(amountOrZero("1.2.3"), 0.0);
  EXPECT_EQ(amountOrZero("24.99"), 24.99);
}

TEST(AmountTextTest, FiltersAndLimitsTypedText) {
  // Every separator stays, as ".", so that two of them read as no number.
  EXPECT_EQ(keepAmountCharacters("R$ 2,5a0%"), "2.50");
  EXPECT_EQ(keepAmountCharacters("1.234,50"), "1.234.50");
  EXPECT_EQ(keepAmountCharacters("-3.50"), "3.50");
  // The first separator only, as ".".
  EXPECT_EQ(keepDecimalAmount("0,75"), "0.75");
  EXPECT_EQ(keepDecimalAmount("1.2,3"), "1.23");
  EXPECT_EQ(keepDecimalAmount("-1,5 kg"), "1.5");
  struct Case {
    const char* text;
    int decimals;
    const char* kept;
  };
  const Case cases[] = {
      {"12.345", 2, "12.34"}, {"12.3.", 2, "12.3"}, {"1.2.3", 2, "1.2"}, {"a12", 2, ""},
      {".999", 2, ".99"},     {"12", 2, "12"},      {"5.", 0, "5."},     {"1.2345", 3, "1.234"},
      {"12,345", 2, "12.34"}, {",5", 2, ".5"},      {"1,2.3", 2, "1.2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(limitAmountText(c.text, c.decimals), c.kept) << c.text;
  }
}

TEST(AmountTextTest, QuantityTextsFitTheStocksRange) {
  struct Case {
    const char* typed;
    bool decimal;
    const char* kept;
  };
  const Case cases[] = {
      {"12345678901234567890", false, "123456789012345"},
      {"12345678901234567890", true, "123456789012345"},
      {"1.5", false, "15"},
      {"0,75", true, "0.75"},
      {"99999999999999,99", true, "99999999999999."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keepQuantityText(c.typed, c.decimal), c.kept) << c.typed;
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
