// The adjustment's rules: the stock table, the quantity's reading and
// checks in the dialog, the statuses and the summary counts.
#include "inventory/stock_adjustment.h"

#include <gtest/gtest.h>

#include <limits>

#include "inventory/inventory_test_support.h"
#include "inventory/stock_adjust_form.h"
#include "inventory/stock_status.h"

namespace sorvanta {
namespace {

TEST(AdjustedStock, FollowsTheTypeTable) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  struct Case {
    InventoryType type;
    int64_t stock, quantity, expected;
  } const cases[] = {
      {InventoryType::stockIn, 10, 4, 14},
      {InventoryType::stockOut, 10, 4, 6},
      {InventoryType::stockOut, 3, 5, 0},    // cut at 0, never -2
      {InventoryType::stockOut, 5, 5, 0},    // the whole stock out
      {InventoryType::stockOut, -3, 2, 0},   // sold beyond its stock
      {InventoryType::stockIn, -3, 2, -1},
      {InventoryType::stockIn, 8, 0, 8},     // 0.0004 kg reads as 0 g
      {InventoryType::stockOut, 8, 0, 8},
      {InventoryType::adjustment, -3, 7, 7},
      {InventoryType::adjustment, 120, 7, 7},
      {InventoryType::adjustment, 120, 0, 0},
      {InventoryType::stockIn, kMax - 1, 5, kMax},  // stops at the range's end
  };
  for (const Case& c : cases) {
    EXPECT_EQ(adjustedStock(c.type, c.stock, c.quantity), c.expected)
        << enumName(c.type) << " " << c.stock << " by " << c.quantity;
  }
}

TEST(AdjustmentMovement, CarriesTheEnteredQuantityAndWho) {
  const Item product{.id = "5f00000000000000000000a1", .name = "Rice", .stock = 3};
  const Instant at = Instant(std::chrono::sys_days(std::chrono::year(2026) / 3 / 7));
  const Inventory m = adjustmentMovement(
      product,
      Adjustment{.type = InventoryType::stockOut, .reason = InventoryReason::damage, .quantity = 5},
      Adjuster{.storeId = "s1", .userId = "u1", .userName = "Marta"}, "5f00000000000000000000f1", at);
  EXPECT_EQ(m, (Inventory{.id = "5f00000000000000000000f1",
                          .storeId = "s1",
                          .itemId = product.id,
                          .itemName = "Rice",
                          .quantity = 5,
                          .type = InventoryType::stockOut,
                          .reason = InventoryReason::damage,
                          .reference = std::nullopt,
                          .notes = std::nullopt,
                          .userId = "u1",
                          .userName = "Marta",
                          .synced = false,
                          .createdAt = at}));
}

TEST(StockStatus, BadgesAndCardCounts) {
  struct Case {
    int64_t stock;
    StockStatus status;
    const char* key;
  } const cases[] = {
      {0, StockStatus::outOfStock, "inventory.out_of_stock"},
      {1, StockStatus::low, "inventory.low_stock"},
      {4, StockStatus::low, "inventory.low_stock"},
      {5, StockStatus::inStock, "inventory.in_stock"},
      {-2, StockStatus::low, "inventory.low_stock"},
  };
  std::vector<Item> items;
  for (const Case& c : cases) {
    EXPECT_EQ(stockStatusOf(c.stock), c.status) << c.stock;
    EXPECT_EQ(stockStatusLabelKey(stockStatusOf(c.stock)), QLatin1String(c.key)) << c.stock;
    items.push_back(Item{.stock = c.stock, .trackStock = true});
  }
  const StockCounts counts = stockCounts(items);
  EXPECT_EQ(counts.outOfStock, 1);
  EXPECT_EQ(counts.low, 2);  // the -2 is in no card
  EXPECT_EQ(counts.inStock, 1);
}

// The dialog's form, without a controller behind it.
class AdjustFormTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::ensureApplication(); }
  StockAdjustForm& openOn(int64_t stock, std::optional<UnitDisplay> unit) {
    form_.openFor(Item{.id = "5f00000000000000000000a1",
                       .name = "Thing",
                       .stock = stock,
                       .trackStock = true,
                       .soldBy = unit ? SoldBy::fraction : SoldBy::each,
                       .unitDisplay = unit});
    return form_;
  }
  StockAdjustForm form_{nullptr};
};

TEST_F(AdjustFormTest, QuantityMessagesAreTheLiteralTexts) {
  struct Case {
    const char* text;
    const char* message;
  } const cases[] = {
      {"", "Required"},      {".", "Must be > 0"},  {"0", "Must be > 0"}, {"0.000", "Must be > 0"},
      {"0.0004", ""},        {"3", ""},             {"2.", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StockAdjustForm::validateQuantity(QString::fromLatin1(c.text)),
              QLatin1String(c.message))
        << c.text;
  }
}

TEST_F(AdjustFormTest, TheQuantityFieldKeepsWhatItsUnitAllows) {
  struct Case {
    std::optional<UnitDisplay> unit;
    const char* typed;
    const char* kept;
  } const cases[] = {
      {UnitDisplay::kg, "1.5", "1.5"},
      {UnitDisplay::kg, "1,5", "1.5"},         // a comma is the decimal point too
      {UnitDisplay::kg, "0,75", "0.75"},
      {UnitDisplay::kg, "1.2.3", "1.23"},      // one point
      {UnitDisplay::kg, "-2", "2"},            // no sign
      {std::nullopt, "1.5", "15"},             // whole items: digits only
      {std::nullopt, "12345678901234567890", "123456789012345"},  // fits the stock's range
  };
  for (const Case& c : cases) {
    StockAdjustForm& form = openOn(0, c.unit);
    form.quantity()->setText(QString::fromLatin1(c.typed));
    EXPECT_EQ(form.quantity()->text(), QLatin1String(c.kept)) << c.typed;
  }
}

TEST_F(AdjustFormTest, ParsesAndPreviewsInBaseUnits) {
  struct Case {
    int64_t stock;
    std::optional<UnitDisplay> unit;
    InventoryType type;
    const char* typed;
    int64_t quantity, newStock;
    const char* shown;
  } const cases[] = {
      {1500, UnitDisplay::kg, InventoryType::stockIn, "0.5", 500, 2000, "2 kg"},
      {1500, UnitDisplay::kg, InventoryType::stockIn, "0.0004", 0, 1500, "1.5 kg"},
      {1500, UnitDisplay::kg, InventoryType::adjustment, "0.0004", 0, 0, "0 kg"},
      {1000, UnitDisplay::meter, InventoryType::stockOut, "2.5", 250, 750, "7.5 m"},
      {0, UnitDisplay::unit, InventoryType::stockIn, "1.6", 2, 2, "2 un"},
      {10, std::nullopt, InventoryType::stockOut, "4", 4, 6, "6"},
      {3, std::nullopt, InventoryType::stockOut, "5", 5, 0, "0"},
      {-3, std::nullopt, InventoryType::stockIn, "2", 2, -1, "-1"},
  };
  for (const Case& c : cases) {
    StockAdjustForm& form = openOn(c.stock, c.unit);
    form.setType(static_cast<int>(c.type));
    EXPECT_FALSE(form.showPreview());
    form.quantity()->setText(QString::fromLatin1(c.typed));
    EXPECT_TRUE(form.showPreview());
    EXPECT_EQ(form.parseQuantity(), c.quantity) << c.typed;
    EXPECT_EQ(form.computeNewStock(), c.newStock) << c.typed;
    EXPECT_EQ(form.newStockText(), QLatin1String(c.shown)) << c.typed;
  }
}

TEST_F(AdjustFormTest, OpensOnStockInForAPurchaseWithTheProductsStock) {
  StockAdjustForm& form = openOn(1500, UnitDisplay::kg);
  form.setType(static_cast<int>(InventoryType::adjustment));
  form.setReason(static_cast<int>(InventoryReason::damage));
  form.quantity()->setText(QStringLiteral("2"));
  form.setType(7);  // no such type
  EXPECT_EQ(form.type(), InventoryType::adjustment);

  form.closeForm();
  openOn(1500, UnitDisplay::kg);
  EXPECT_EQ(form.type(), InventoryType::stockIn);
  EXPECT_EQ(form.reason(), InventoryReason::purchase);
  EXPECT_EQ(form.quantity()->text(), "");
  EXPECT_EQ(form.currentStockText(), "1.5 kg");
  EXPECT_EQ(form.unitSuffix(), "kg");
  EXPECT_TRUE(form.fractional());
}

}  // namespace
}  // namespace sorvanta
