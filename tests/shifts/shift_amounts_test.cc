// The shift dialogs' amount texts: what a field keeps, the lenient and the
// strict reading, and the cash dialog's refusals; and who may act on shifts.
#include "shifts/shift_amounts.h"

#include <gtest/gtest.h>

#include "shifts/shift_permissions.h"

namespace sorvanta {
namespace {

TEST(ShiftAmountsTest, Readings) {
  struct Case {
    const char* text;
    std::optional<double> strict;
    double lenient;
  };
  const std::string huge(400, '9');  // beyond a double
  const Case cases[] = {
      {"", std::nullopt, 0.0},      {".", std::nullopt, 0.0},     {"abc", std::nullopt, 0.0},
      {"1.2.3", std::nullopt, 0.0}, {" 5 ", 5.0, 5.0},    {"0", 0.0, 0.0},
      {"5", 5.0, 5.0},              {"5.", 5.0, 5.0},             {".5", 0.5, 0.5},
      {"0012.50", 12.5, 12.5},      {"1e3", std::nullopt, 0.0},   {"-3", std::nullopt, 0.0},
      {huge.c_str(), std::nullopt, 0.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readAmountText(c.text), c.strict) << '"' << c.text << '"';
    EXPECT_EQ(amountOrZero(c.text), c.lenient) << '"' << c.text << '"';
  }
}

TEST(ShiftAmountsTest, CashDialogRefusals) {
  EXPECT_EQ(checkCashAmount(""), CashAmountCheck::required);
  for (const char* refused : {"0", "0.00", ".", "1.2.3", "0."})
    EXPECT_EQ(checkCashAmount(refused), CashAmountCheck::invalid) << refused;
  for (const char* accepted : {"0.01", "50", "12.5", ".5"})
    EXPECT_EQ(checkCashAmount(accepted), CashAmountCheck::ok) << accepted;
  EXPECT_STREQ(kInvalidAmountText, "Please enter a valid amount");
}

User member(const char* id, UserRole role, std::vector<std::string> keys) {
  return User{.id = id, .name = id, .role = role, .permissions = std::move(keys)};
}

TEST(ShiftPermissionsTest, WhoMayClose) {
  const CashRegister ofBia{.id = "s1", .userId = "bia"};
  EXPECT_TRUE(mayCloseShift(member("bia", UserRole::cashier, {"shifts.close"}), ofBia));
  EXPECT_FALSE(mayCloseShift(member("caio", UserRole::cashier, {"shifts.close"}), ofBia));
  EXPECT_TRUE(mayCloseShift(member("mia", UserRole::manager, {"shifts.close"}), ofBia));
  EXPECT_FALSE(mayCloseShift(member("mia", UserRole::manager, {"shifts.open"}), ofBia));
  EXPECT_TRUE(mayCloseShift(member("olga", UserRole::owner, {}), ofBia));
}

TEST(ShiftPermissionsTest, PageControls) {
  const CashRegister open{.id = "s1", .userId = "bia"};
  const User opener = member("bia", UserRole::cashier, {"shifts.open"});
  EXPECT_EQ(shiftPageControls(&opener, nullptr), ShiftPageControls{.openButton = true});
  EXPECT_EQ(shiftPageControls(&opener, &open), ShiftPageControls{});

  const User closer = member("bia", UserRole::cashier, {"shifts.close", "shifts.cash_out"});
  EXPECT_EQ(shiftPageControls(&closer, &open),
            (ShiftPageControls{.closeButton = true, .cashOutButton = true}));
  EXPECT_EQ(shiftPageControls(&closer, nullptr), ShiftPageControls{});

  const User owner = member("olga", UserRole::owner, {});
  EXPECT_EQ(shiftPageControls(&owner, &open),
            (ShiftPageControls{.closeButton = true, .exportMenu = true, .cashInButton = true,
                               .cashOutButton = true}));
  EXPECT_EQ(shiftPageControls(nullptr, &open), ShiftPageControls{});
}

}  // namespace
}  // namespace sorvanta
