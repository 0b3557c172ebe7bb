#include "staff/permissions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "data/store_records.h"

namespace sorvanta {
namespace {

User member(UserRole role, std::vector<std::string> keys) {
  User u;
  u.id = "u";
  u.name = "Ana";
  u.role = role;
  u.permissions = std::move(keys);
  return u;
}

TEST(Permissions, VocabularyIsThirtyFourKeysInNineGroups) {
  ASSERT_EQ(permissionGroups().size(), 9u);
  const std::vector<std::string>& all = allPermissionKeys();
  ASSERT_EQ(all.size(), 34u);
  EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), 34u);
  EXPECT_EQ(all.front(), "items.view");
  EXPECT_EQ(all[16], "inventory.adjust");
  EXPECT_EQ(all[32], "staff.delete");
  EXPECT_EQ(all.back(), "settings.management");
  EXPECT_EQ(permissionGroups()[2].titleKey, "permission.group_sales");
  EXPECT_EQ(permissionGroups()[2].entries[3].labelKey, "permission.sale_refund");
}

struct RoleDefaults {
  UserRole role;
  size_t count;
  const char* first;
  const char* last;
};

TEST(Permissions, EachRolesDefaultsKeepTheVocabularyOrder) {
  const RoleDefaults cases[] = {
      {UserRole::owner, 0, nullptr, nullptr},
      {UserRole::admin, 33, "items.view", "settings.management"},
      {UserRole::manager, 26, "items.view", "staff.view"},
      {UserRole::cashier, 9, "items.view", "shifts.cash_out"},
  };
  const std::vector<std::string>& all = allPermissionKeys();
  for (const RoleDefaults& c : cases) {
    SCOPED_TRACE(std::string(enumName(c.role)));
    const std::vector<std::string> keys = defaultPermissionsFor(c.role);
    ASSERT_EQ(keys.size(), c.count);
    if (c.count == 0) continue;
    EXPECT_EQ(keys.front(), c.first);
    EXPECT_EQ(keys.back(), c.last);
    // Every list is a subsequence of the vocabulary, in its order.
    auto pos = all.begin();
    for (const std::string& k : keys) {
      pos = std::find(pos, all.end(), k);
      ASSERT_NE(pos, all.end()) << k << " out of order";
    }
    // Nobody gets "staff.delete" by default.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "staff.delete"), 0);
  }
  const std::vector<std::string> cashier = defaultPermissionsFor(UserRole::cashier);
  EXPECT_EQ(cashier, (std::vector<std::string>{
                         "items.view", "sales.view", "sales.create", "sales.refund",
                         "customers.view", "customers.create", "shifts.open",
                         "shifts.cash_in", "shifts.cash_out"}));
  const std::vector<std::string> manager = defaultPermissionsFor(UserRole::manager);
  for (const char* absent : {"items.delete", "shifts.export", "staff.create",
                             "staff.update", "settings.management"}) {
    EXPECT_EQ(std::count(manager.begin(), manager.end(), absent), 0) << absent;
  }
}

TEST(Permissions, HasPermissionPassesTheOwnerAndOtherwiseOnlyListedKeys) {
  struct Case {
    UserRole role;
    std::vector<std::string> keys;
    const char* asked;
    bool expected;
  };
  const Case cases[] = {
      {UserRole::owner, {}, "staff.delete", true},
      {UserRole::owner, {}, "not.in.vocabulary", true},
      {UserRole::admin, {}, "items.view", false},  // the role alone grants nothing
      {UserRole::admin, defaultPermissionsFor(UserRole::admin), "staff.delete", false},
      {UserRole::manager, {"staff.delete"}, "staff.delete", true},
      {UserRole::cashier, {"items.view"}, "Items.view", false},  // case counts
      {UserRole::cashier, {"items.view"}, "items.view", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(member(c.role, c.keys).hasPermission(c.asked), c.expected)
        << enumName(c.role) << " asked " << c.asked;
  }
}

TEST(Permissions, RoleTextIsCapitalised) {
  EXPECT_EQ(capitalizeFirst(QStringLiteral("cAIXA")), QStringLiteral("Caixa"));
  EXPECT_EQ(capitalizeFirst(QStringLiteral("  ")), QStringLiteral("  "));
  EXPECT_EQ(capitalizeFirst(QString()), QString());
  EXPECT_EQ(roleLabelKey(UserRole::manager), QStringLiteral("staff.role_manager"));
  EXPECT_EQ(roleColor(UserRole::owner), QColor(0x9C, 0x27, 0xB0));
}

}  // namespace
}  // namespace sorvanta
