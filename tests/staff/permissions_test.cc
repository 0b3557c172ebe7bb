#include "staff/permissions.h"

#include <gtest/gtest.h>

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
