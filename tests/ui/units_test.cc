#include "ui/units.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace sorvanta {
namespace {

using Unit = std::optional<UnitDisplay>;

TEST(UnitsTest, TableOfScalesSuffixesAndLabelKeys) {
  EXPECT_EQ(unitScale(Unit(UnitDisplay::kg)), 1000);
  EXPECT_EQ(unitScale(Unit(UnitDisplay::meter)), 100);
  EXPECT_EQ(unitScale(Unit(UnitDisplay::liter)), 1000);
  EXPECT_EQ(unitScale(Unit(UnitDisplay::unit)), 1);
  EXPECT_EQ(unitScale(std::nullopt), 1);
  EXPECT_EQ(unitSuffix(UnitDisplay::kg), "kg");
  EXPECT_EQ(unitSuffix(UnitDisplay::meter), "m");
  EXPECT_EQ(unitSuffix(UnitDisplay::liter), "L");
  EXPECT_EQ(unitSuffix(UnitDisplay::unit), "un");
  EXPECT_EQ(unitSuffix(std::nullopt), "");
  EXPECT_EQ(unitDisplayLabelKey(UnitDisplay::kg), "product.unit.label_kilogram");
  EXPECT_EQ(unitDisplayLabelKey(UnitDisplay::meter), "product.unit.label_meter");
  EXPECT_EQ(unitDisplayLabelKey(UnitDisplay::liter), "product.unit.label_liter");
  EXPECT_EQ(unitDisplayLabelKey(UnitDisplay::unit), "product.unit.label_unit");
}

TEST(UnitsTest, FractionalNeedsFractionAndUnit) {
  EXPECT_TRUE(isFractional(Item{.soldBy = SoldBy::fraction, .unitDisplay = UnitDisplay::kg}));
  EXPECT_FALSE(isFractional(Item{.soldBy = SoldBy::fraction}));
  EXPECT_FALSE(isFractional(Item{.soldBy = SoldBy::each, .unitDisplay = UnitDisplay::kg}));
}

TEST(UnitsTest, TypedAmountToBaseUnits) {
  struct Case {
    const char* typed;
    Unit unit;
    int64_t stored;
  };
  const Case cases[] = {
      {"1.5", UnitDisplay::kg, 1500},    {"2", UnitDisplay::liter, 2000},
      {"0.25", UnitDisplay::meter, 25},  {"1.2345", UnitDisplay::kg, 1235},
      {"1.6", UnitDisplay::unit, 2},     {"0.0004", UnitDisplay::kg, 0},
      {".", UnitDisplay::kg, 0},         {"", UnitDisplay::kg, 0},
      {"2.5", UnitDisplay::meter, 250},  {"2.5", UnitDisplay::kg, 2500},
      {"0.125", UnitDisplay::meter, 13}, {"1.0005", UnitDisplay::kg, 1001},
      {"2.675", UnitDisplay::kg, 2675},  {"4.35", UnitDisplay::meter, 435},
      {" 1.5 ", UnitDisplay::kg, 1500},  {"5.", UnitDisplay::kg, 5000},
      {".5", UnitDisplay::kg, 500},      {"1,5", UnitDisplay::kg, 1500},
      {"0,75", UnitDisplay::kg, 750},    {"1.2,5", UnitDisplay::kg, 0},
      {"abc", UnitDisplay::kg, 0},       {"1.5kg", UnitDisplay::kg, 0},
      {"3.7", std::nullopt, 4},          {"-1.25", UnitDisplay::meter, -125},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(toBaseUnits(std::string_view(c.typed), c.unit), c.stored) << '"' << c.typed << '"';
  }
}

TEST(UnitsTest, AmountTimesQuantityRoundsOnceOnTheWholeProduct) {
  // 0.125 m twice is 25 cm exactly, not twice a rounded 13.
  EXPECT_EQ(toBaseUnits(0.125, UnitDisplay::meter, 2), 25);
  EXPECT_EQ(toBaseUnits(0.125, UnitDisplay::meter, 1), 13);
  EXPECT_EQ(toBaseUnits(0.3335, UnitDisplay::kg, 3), 1001);  // 1000.5
  EXPECT_EQ(toBaseUnits(1.5, UnitDisplay::kg, -2), -3000);
  EXPECT_EQ(toBaseUnits(1.5, UnitDisplay::kg, 0), 0);
}

TEST(UnitsTest, AmountsThatAreNoQuantity) {
  EXPECT_EQ(toBaseUnits(std::numeric_limits<double>::quiet_NaN(), UnitDisplay::kg), 0);
  EXPECT_EQ(toBaseUnits(std::numeric_limits<double>::infinity(), UnitDisplay::kg), 0);
  EXPECT_EQ(toBaseUnits(std::string_view("inf"), UnitDisplay::kg), 0);
  EXPECT_EQ(toBaseUnits(1e300, UnitDisplay::kg), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(toBaseUnits(-1e300, UnitDisplay::kg), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(toBaseUnits(1e-300, UnitDisplay::kg), 0);
  EXPECT_EQ(toBaseUnits(5e-4, UnitDisplay::kg), 1);  // 0.5 g rounds away from zero
}

TEST(UnitsTest, WholeQuantities) {
  EXPECT_EQ(parseWholeQuantity("12"), 12);
  EXPECT_EQ(parseWholeQuantity(" 7 "), 7);
  EXPECT_EQ(parseWholeQuantity(""), 0);
  EXPECT_EQ(parseWholeQuantity("1.5"), 0);
  EXPECT_EQ(parseWholeQuantity("x"), 0);
}

TEST(UnitsTest, StockText) {
  struct Case {
    SoldBy soldBy;
    Unit unit;
    int64_t stock;
    const char* shown;
  };
  const Case cases[] = {
      {SoldBy::fraction, UnitDisplay::kg, 1500, "1.5 kg"},
      {SoldBy::fraction, UnitDisplay::liter, 2000, "2 L"},
      {SoldBy::fraction, UnitDisplay::meter, 25, "0.25 m"},
      {SoldBy::fraction, UnitDisplay::kg, 1235, "1.235 kg"},
      {SoldBy::fraction, UnitDisplay::unit, 2, "2 un"},
      {SoldBy::fraction, UnitDisplay::kg, 0, "0 kg"},
      {SoldBy::fraction, UnitDisplay::kg, 1000, "1 kg"},
      {SoldBy::fraction, UnitDisplay::kg, 5, "0.005 kg"},
      {SoldBy::fraction, UnitDisplay::meter, 2505, "25.05 m"},
      {SoldBy::fraction, UnitDisplay::kg, -1500, "-1.5 kg"},
      {SoldBy::each, std::nullopt, -3, "-3"},
      {SoldBy::each, std::nullopt, 1234567, "1234567"},
      {SoldBy::fraction, std::nullopt, 1500, "1500"},
  };
  for (const Case& c : cases) {
    const Item item{.stock = c.stock, .soldBy = c.soldBy, .unitDisplay = c.unit};
    EXPECT_EQ(stockText(item), c.shown);
  }
}

}  // namespace
}  // namespace sorvanta
