#include "pos/sale_builder.h"

#include <gtest/gtest.h>

namespace sorvanta {
namespace {

TEST(SaleBuilderTest, StockTakenByALine) {
  struct Case {
    int64_t quantity;
    std::optional<double> fractionQty;
    std::optional<UnitDisplay> unit;
    int64_t taken;
  };
  const Case cases[] = {
      {3, std::nullopt, std::nullopt, 3},
      {3, std::nullopt, UnitDisplay::kg, 3},  // a scanned fraction product: whole units
      {1, 1.5, UnitDisplay::kg, 1500},
      {1, 0.75, UnitDisplay::meter, 75},
      {1, 0.125, UnitDisplay::meter, 13},
      {1, 2, UnitDisplay::unit, 2},
      {1, 1.6, UnitDisplay::unit, 2},
      {1, 1.5, std::nullopt, 2},        // no unit: scale 1
      {2, 1.5, UnitDisplay::kg, 3000},  // a weighed line raised to 2
      {2, 0.125, UnitDisplay::meter, 25},
      {3, 0.3335, UnitDisplay::liter, 1001},
  };
  for (const Case& c : cases) {
    const SaleItem line{.quantity = c.quantity, .fractionQty = c.fractionQty};
    EXPECT_EQ(stockTakenBy(line, c.unit), c.taken)
        << c.quantity << " x " << c.fractionQty.value_or(-1);
  }
}

}  // namespace
}  // namespace sorvanta
