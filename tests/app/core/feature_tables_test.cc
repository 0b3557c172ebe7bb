// What the features hand the shell: the services one takes from another,
// and the permission keys they declare.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "app/core/feature_services.h"
#include "app/core/permission_vocabulary.h"

namespace sorvanta {
namespace {

struct Printing {
  std::function<int()> print;
};

TEST(FeatureServicesTest, AServiceNeverProvidedStopsTheFeatureThatNeedsIt) {
  FeatureServices services;
  EXPECT_FALSE(services.has<Printing>());
  try {
    services.need<Printing>("pos");
    FAIL() << "no service, no feature";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("\"pos\""), std::string::npos) << e.what();
  }
  services.provide(Printing{[] { return 7; }});
  EXPECT_EQ(services.need<Printing>("pos").print(), 7);
}

TEST(PermissionVocabularyTest, GroupsByOrderAndEachRolesDefaultsInThatOrder) {
  const UserRole admin = UserRole::admin, manager = UserRole::manager,
                 cashier = UserRole::cashier;
  const PermissionVocabulary keys({
      {20, "permission.group_b", {{"b.view", "permission.b_view", {admin, cashier}}}},
      {10,
       "permission.group_a",
       {{"a.view", "permission.a_view", {admin, manager, cashier}},
        {"a.delete", "permission.a_delete", {}}}},
  });
  EXPECT_EQ(keys.groups()[0].titleKey, "permission.group_a");
  EXPECT_EQ(keys.allKeys(), (std::vector<std::string>{"a.view", "a.delete", "b.view"}));
  EXPECT_EQ(keys.defaultsFor(cashier), (std::vector<std::string>{"a.view", "b.view"}));
  EXPECT_EQ(keys.defaultsFor(manager), std::vector<std::string>{"a.view"});
  EXPECT_TRUE(keys.defaultsFor(UserRole::owner).empty()) << "the owner passes every check";
  EXPECT_TRUE(keys.problems().empty());

  const PermissionVocabulary broken({
      {1, "permission.group_a", {{"a.view", "permission.a_view", {}}, {"", "x", {}}}},
      {2, "permission.group_a", {{"a.view", "permission.a_view", {}}}},
  });
  EXPECT_EQ(broken.problems().size(), 3u);
}

}  // namespace
}  // namespace sorvanta
