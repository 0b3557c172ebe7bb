#include "data/enums.h"

#include <gtest/gtest.h>

namespace sorvanta {
namespace {

template <typename E>
std::vector<std::string> names() {
  std::vector<std::string> out;
  for (E v : enumValues<E>()) out.emplace_back(enumName(v));
  return out;
}

using Names = std::vector<std::string>;

TEST(EnumsTest, ValuesInOrderWithTheirNames) {
  EXPECT_EQ(names<SoldBy>(), (Names{"each", "fraction"}));
  EXPECT_EQ(names<UnitDisplay>(), (Names{"kg", "meter", "liter", "unit"}));
  EXPECT_EQ(names<InventoryType>(), (Names{"stockIn", "stockOut", "adjustment"}));
  EXPECT_EQ(names<InventoryReason>(), (Names{"sale", "purchase", "damage", "refund", "other"}));
  EXPECT_EQ(names<SaleStatus>(), (Names{"paid", "refunded", "partialRefunded"}));
  EXPECT_EQ(names<ShiftStatus>(), (Names{"open", "closed"}));
  EXPECT_EQ(names<CashMovementType>(), (Names{"cashIn", "cashOut"}));
  EXPECT_EQ(names<DiscountType>(), (Names{"fixed", "percentage"}));
  EXPECT_EQ(names<PaymentType>(), (Names{"cash", "card", "other"}));
  EXPECT_EQ(names<PrinterProtocol>(), (Names{"bluetooth", "ethernet", "usb"}));
  EXPECT_EQ(names<PaperSize>(), (Names{"mm58", "mm80"}));
  EXPECT_EQ(names<TaxType>(), (Names{"exclusive", "inclusive"}));
  EXPECT_EQ(names<UserRole>(), (Names{"owner", "admin", "manager", "cashier"}));
  EXPECT_EQ(names<LanMode>(), (Names{"standalone", "server", "client"}));
  EXPECT_EQ(names<LanEventType>(), (Names{"put", "delete"}));
  EXPECT_EQ(names<LanConnectionStatus>(), (Names{"connected", "reconnecting", "disconnected"}));
  EXPECT_EQ(names<StorageDir>(), (Names{"store", "users", "products", "categories", "customers"}));
  EXPECT_EQ(names<SnackType>(), (Names{"error", "success", "info"}));
  EXPECT_EQ(names<ReportPeriod>(), (Names{"daily", "weekly", "monthly", "custom"}));
  EXPECT_EQ(enumIndex(SaleStatus::partialRefunded), 2u);
}

TEST(EnumsTest, TextFormAndNameLookup) {
  EXPECT_EQ(enumToString(SoldBy::each), "SoldBy.each");
  EXPECT_EQ(enumToString(SaleStatus::partialRefunded), "SaleStatus.partialRefunded");
  EXPECT_EQ(enumToString(UserRole::cashier), "UserRole.cashier");
  EXPECT_EQ(enumName(UserRole::cashier), "cashier");

  EXPECT_EQ(enumByName<SoldBy>("fraction"), SoldBy::fraction);
  EXPECT_EQ(enumByName<SoldBy>("Fraction"), std::nullopt);
  EXPECT_EQ(enumByName<SoldBy>(" fraction"), std::nullopt);
  EXPECT_EQ(enumByName<LanEventType>("delete"), LanEventType::delete_);
  EXPECT_EQ(enumByName<UnitDisplay>("pound"), std::nullopt);
}

TEST(EnumsTest, UnitScalesAndSymbols) {
  struct Case {
    UnitDisplay unit;
    int scale;
    const char* symbol;
  };
  for (Case c : {Case{UnitDisplay::kg, 1000, "kg"}, Case{UnitDisplay::meter, 100, "m"},
                 Case{UnitDisplay::liter, 1000, "L"}, Case{UnitDisplay::unit, 1, "un"}}) {
    EXPECT_EQ(unitScale(c.unit), c.scale);
    EXPECT_EQ(unitSymbol(c.unit), c.symbol);
  }
}

}  // namespace
}  // namespace sorvanta
