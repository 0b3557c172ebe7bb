// The settings page's tab host: the tabs the features publish, in their
// order, and the reload of the selected tab through its descriptor.
#include "settings/settings_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/controller_registry.h"
#include "lan/lan_service.h"

namespace sorvanta {
namespace {

// A tab's controller that counts its reloads.
class FirstList : public Controller {
 public:
  int reloads = 0;
};
class SecondList : public Controller {
 public:
  int reloads = 0;
};

template <class T>
SettingsTabDescriptor tabOf(int order, const char* label, const char* page) {
  SettingsTabDescriptor tab;
  tab.order = order;
  tab.labelKey = QString::fromLatin1(label);
  tab.icon = QStringLiteral("\ue8ad");
  tab.page = QUrl(QString::fromLatin1(page));
  tab.controller = findController<T>;
  tab.reload = [](Controller& c) { ++static_cast<T&>(c).reloads; };
  return tab;
}

class SettingsControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    first_ = registry_.put(std::make_unique<FirstList>());
    second_ = registry_.put(std::make_unique<SecondList>());
    settings_ = std::make_unique<SettingsController>(
        &registry_, std::vector<SettingsTabDescriptor>{
                        tabOf<FirstList>(1, "nav.discounts", "qrc:/a/First.qml"),
                        tabOf<SecondList>(2, "nav.payment_methods", ""),  // not built: not listed
                        tabOf<SecondList>(4, "printer.title", "qrc:/b/Second.qml"),
                    });
  }
  void TearDown() override { registry_.clear(); }

  ControllerRegistry registry_;
  FirstList* first_ = nullptr;
  SecondList* second_ = nullptr;
  std::unique_ptr<SettingsController> settings_;
};

TEST_F(SettingsControllerTest, ListsTheBuiltTabsInOrderWithTheirPagesAndControllers) {
  ASSERT_EQ(settings_->tabCount(), 2);
  RowListModel& tabs = *settings_->tabs();
  EXPECT_EQ(tabs.value(0, "labelKey"), QStringLiteral("nav.discounts"));
  EXPECT_EQ(tabs.value(1, "labelKey"), QStringLiteral("printer.title"));
  EXPECT_EQ(tabs.value(1, "iconText"), QStringLiteral("\ue8ad"));
  EXPECT_EQ(settings_->tabPage(1), QUrl(QStringLiteral("qrc:/b/Second.qml")));
  EXPECT_EQ(settings_->tabController(0), first_);
  EXPECT_EQ(settings_->tabController(1), second_);
  EXPECT_EQ(settings_->tabController(2), nullptr);
  EXPECT_TRUE(settings_->tabPage(-1).isEmpty());
  EXPECT_EQ(settings_->selectedTab(), 0);
  EXPECT_EQ(first_->reloads + second_->reloads, 0) << "making the host reloads nothing";
}

TEST_F(SettingsControllerTest, SelectingATabAndShowingThePageReloadThatTabOnly) {
  settings_->selectTab(1);
  EXPECT_EQ(settings_->selectedTab(), 1);
  EXPECT_EQ(second_->reloads, 1);
  EXPECT_EQ(first_->reloads, 0);
  EXPECT_EQ(settings_->selectedController(), second_);
  EXPECT_EQ(settings_->selectedPage(), QUrl(QStringLiteral("qrc:/b/Second.qml")));

  // The page shown again reloads the tab left last.
  settings_->refreshSelected();
  EXPECT_EQ(second_->reloads, 2);
  EXPECT_EQ(first_->reloads, 0);

  // Outside the tabs nothing is selected and nothing reloads.
  settings_->selectTab(2);
  settings_->selectTab(-1);
  EXPECT_EQ(settings_->selectedTab(), 1);
  EXPECT_EQ(first_->reloads + second_->reloads, 2);

  settings_->selectTab(0);
  EXPECT_EQ(first_->reloads, 1);

  // A tab whose controller is gone reloads nothing and hands no controller.
  registry_.clear();
  settings_->selectTab(1);
  EXPECT_EQ(settings_->selectedTab(), 1);
  EXPECT_EQ(settings_->tabController(1), nullptr);
}

// A tab not offered to a LAN client (the backup tab) is listed on a
// standalone PC and a LAN server, and left out on a LAN client.
TEST(SettingsTabsByLanMode, ATabNotOfferedToALanClientIsLeftOutThere) {
  std::vector<SettingsTabDescriptor> tabs = {
      tabOf<FirstList>(1, "nav.discounts", "qrc:/a/First.qml"),
      tabOf<SecondList>(5, "settings.backup_restore", "qrc:/b/Backup.qml"),
  };
  tabs[1].offeredToLanClient = false;
  const struct {
    LanMode mode;
    int tabs;
  } cases[] = {{LanMode::standalone, 2}, {LanMode::server, 2}, {LanMode::client, 1}};
  for (const auto& c : cases) {
    LanConfig config;
    config.mode = c.mode;
    LanService::setConfig(config);
    ControllerRegistry registry;
    SettingsController settings(&registry, tabs);
    EXPECT_EQ(settings.tabCount(), c.tabs) << enumName(c.mode);
    EXPECT_EQ(settings.tabs()->value(0, "labelKey"), "nav.discounts");
  }
  LanService::setConfig(std::nullopt);
}

}  // namespace
}  // namespace sorvanta
