#include "ui/money.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace sorvanta {
namespace {

TEST(MoneyTest, RoundsFromTheShortestDecimalFormHalvesAwayFromZero) {
  struct Case {
    double value;
    int decimals;
    double expected;
  };
  const Case cases[] = {
      {1.005, 2, 1.01},   {2.675, 2, 2.68},   {1234.5, 0, 1235.0}, {-1234.5, 0, -1235.0},
      {0.0005, 3, 0.001}, {1.0005, 3, 1.001}, {-2.675, 2, -2.68},  {12.700000000000003, 2, 12.7},
      {99.995, 2, 100.0}, {0.004, 2, 0.0},    {-0.004, 2, 0.0},    {87.3, 2, 87.3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(roundToDecimals(c.value, c.decimals), c.expected)
        << c.value << " at " << c.decimals;
  }
  EXPECT_FALSE(std::signbit(roundToDecimals(-0.004, 2)));
  EXPECT_EQ(roundToDecimals(std::numeric_limits<double>::quiet_NaN(), 2), 0.0);
  EXPECT_EQ(roundToDecimals(std::numeric_limits<double>::infinity(), 2), 0.0);
}

TEST(MoneyTest, RoundsToTheCurrencysDecimals) {
  EXPECT_EQ(roundToCurrency(1234.5, "JPY"), 1235.0);
  EXPECT_EQ(roundToCurrency(1.0005, "KWD"), 1.001);
  EXPECT_EQ(roundToCurrency(1.005, "BRL"), 1.01);
  EXPECT_EQ(roundToCurrency(1.005, ""), 1.01);
  EXPECT_EQ(formatMoneyText(1234.5, "AOA", "Kz"), "1,235 Kz");
  EXPECT_EQ(formatMoneyText(-5, "USD", "$"), "-$5.00");
  EXPECT_EQ(formatQuantityText(UnitDisplay::kg, 2500), "2.5 kg");
}

}  // namespace
}  // namespace sorvanta
