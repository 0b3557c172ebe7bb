// The main layout's page table, sidebar entries, first page, moves between
// pages and the dashboard's reload.
#include "app/shell_controller.h"

#include "app/app_features.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <QCoroTimer>

#include "app/core/controller_registry.h"
#include "app/core/session_controller.h"
#include "app/core/shared_dialogs.h"
#include "app/core/sync_events.h"
#include "app/qt_app.h"
#include "data/await_task.h"
#include "lan/lan_service.h"
#include "staff/permissions.h"

namespace sorvanta {
namespace {

// The application's page table, as the route "/home" builds it.
ShellTable appTable() {
  static SessionController session;
  static ControllerRegistry registry;
  return buildShellTable(appFeatures({&session, &registry}));
}

User member(UserRole role, std::vector<std::string> keys) {
  User u;
  u.id = "u1";
  u.name = "ana";
  u.role = role;
  u.permissions = std::move(keys);
  return u;
}

TEST(NavEntries, FollowTheRoleAndTheKeys) {
  struct Case {
    const char* what;
    User user;
    std::vector<int> pages;
  };
  const std::vector<Case> cases = {
      {"owner with no keys sees all", member(UserRole::owner, {}),
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"admin defaults", member(UserRole::admin, defaultPermissionsFor(UserRole::admin)),
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"manager defaults: no settings",
       member(UserRole::manager, defaultPermissionsFor(UserRole::manager)),
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"cashier defaults: POS, products, customers, sales, shifts",
       member(UserRole::cashier, defaultPermissionsFor(UserRole::cashier)), {1, 2, 4, 5, 8}},
      {"cashier with staff.view: still no dashboard",
       member(UserRole::cashier, {"staff.view"}), {7}},
      {"shifts.close alone shows shifts", member(UserRole::manager, {"shifts.close"}), {0, 8}},
      {"admin with an emptied list", member(UserRole::admin, {}), {0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(buildNavEntries(appTable(), c.user), c.pages) << c.what;
  }
}

TEST(PageTable, FeaturePagesTakeTheirPlacesAndTheOthersComeSoon) {
  const ShellTable table = appTable();
  ASSERT_EQ(table.pages.size(), 11u);
  EXPECT_EQ(pageForIndex(table, 11), pageForIndex(table, 0));
  EXPECT_EQ(pageForIndex(table, -1), pageForIndex(table, 0));
  EXPECT_EQ(pageForIndex(table, 1), QUrl("qrc:/Sorvanta/Pos/PosPage.qml"));
  EXPECT_EQ(pageForIndex(table, 7), QUrl("qrc:/Sorvanta/Staff/StaffPage.qml"));
  EXPECT_EQ(pageForIndex(table, 8), QUrl("qrc:/Sorvanta/Shifts/ShiftsPage.qml"));
  EXPECT_EQ(pageForIndex(table, 10), QUrl("qrc:/Sorvanta/Settings/SettingsPage.qml"));
  for (int i : {2, 3, 4, 5, 6, 9}) {
    EXPECT_EQ(pageForIndex(table, i), comingSoonPage()) << "page " << i;
  }

  using Keys = std::vector<std::string>;
  struct Case {
    int index;
    const char* labelKey;
    Keys permissionKeys;
    Keys reloadBoxes;
    bool controller;  // and its reload
  };
  const Case cases[] = {
      {1, "nav.pos", {"sales.create"}, {"items", "categories"}, true},
      {7, "nav.staff", {"staff.view"}, {}, true},
      {8, "nav.shifts", {"shifts.open", "shifts.close"}, {"shifts", "sales", "cash_movements"}, true},
      {10, "nav.settings", {"settings.management"}, {}, true},
  };
  for (const Case& c : cases) {
    const PageDescriptor& page = table.pages[size_t(c.index)];
    EXPECT_EQ(page.index, c.index);
    EXPECT_EQ(page.labelKey, c.labelKey);
    EXPECT_EQ(page.permissionKeys, c.permissionKeys) << c.labelKey;
    EXPECT_EQ(page.reloadBoxes, c.reloadBoxes) << c.labelKey;
    EXPECT_EQ(bool(page.controller), c.controller) << c.labelKey;
    EXPECT_EQ(bool(page.reload), c.controller) << c.labelKey;
  }

  // The settings page's tabs, of two features, by order, each with its page.
  std::vector<std::pair<int, QString>> tabs;
  for (const SettingsTabDescriptor& tab : table.settingsTabs) {
    tabs.emplace_back(tab.order, tab.labelKey);
    EXPECT_FALSE(tab.page.isEmpty()) << tab.labelKey.toStdString();
    EXPECT_TRUE(tab.controller && tab.reload) << tab.labelKey.toStdString();
  }
  EXPECT_EQ(tabs, (std::vector<std::pair<int, QString>>{{1, "nav.discounts"},
                                                        {2, "nav.payment_methods"},
                                                        {3, "pos_device.title"},
                                                        {4, "printer.title"}}));
  EXPECT_EQ(table.controllers.size(), 8u);

  // The dialogs pages open by name: the shifts feature's open-shift dialog.
  ASSERT_EQ(table.dialogs.size(), 1u);
  const DialogDescriptor* openShift = findDialog(table, "openShift");
  ASSERT_NE(openShift, nullptr);
  EXPECT_EQ(openShift->component, QUrl("qrc:/Sorvanta/Shifts/OpenShiftDialog.qml"));
  EXPECT_TRUE(bool(openShift->controller));
  EXPECT_EQ(findDialog(table, "closeShift"), nullptr);
}

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::qtApp();
    table_ = appTable();
    for (size_t i = 0; i < table_.pages.size(); ++i) {
      table_.pages[i].controller = [this](const ControllerRegistry&) { return &page_; };
      table_.pages[i].reload = [this, i](Controller&) { refreshed_.push_back(int(i)); };
      table_.pages[i].reloadBoxes.clear();  // each test gives its own
    }
    table_.controllers.clear();
    for (const char* name : {"PosController", "StaffController", "BackupController"}) {
      table_.controllers.push_back([this, name](ControllerRegistry&) -> Controller* {
        registered_.push_back(name);
        return nullptr;
      });
    }
  }
  void TearDown() override { LanService::setConfig(std::nullopt); }

  std::unique_ptr<ShellController> start(UserRole role) {
    session_.setCurrentUser(member(role, defaultPermissionsFor(role)));
    auto shell = std::make_unique<ShellController>(
        &session_, &registry_, table_, [this] { return figures(); }, &dialogs_);
    shell->onStart();
    return shell;
  }

  // Lets the reloads of the change events gathered so far run.
  static void waitForEventReloads() { QTest::qWait(ShellController::kEventReloadMs + 60); }

  QCoro::Task<DashboardFigures> figures() {
    ++dashboardLoads_;
    DashboardFigures f;
    f.todaySales = 42.5;
    f.productCount = 7;
    co_return f;
  }

  SessionController session_;
  ControllerRegistry registry_;
  SharedDialogs dialogs_;
  Controller page_;
  ShellTable table_;
  std::vector<std::string> registered_;
  std::vector<int> refreshed_;
  int dashboardLoads_ = 0;
};

TEST_F(ShellTest, RegistersTheFeatureControllersInTableOrder) {
  auto shell = start(UserRole::owner);
  EXPECT_EQ(registered_,
            (std::vector<std::string>{"PosController", "StaffController", "BackupController"}));
}

TEST_F(ShellTest, FirstPageByRole) {
  struct Case {
    UserRole role;
    int page;
    int dashboardLoads;
  };
  for (const Case& c : {Case{UserRole::owner, 0, 1}, Case{UserRole::admin, 0, 1},
                        Case{UserRole::manager, 0, 1}, Case{UserRole::cashier, 1, 0}}) {
    dashboardLoads_ = 0;
    refreshed_.clear();
    auto shell = start(c.role);
    EXPECT_EQ(shell->pageIndex(), c.page) << enumName(c.role);
    EXPECT_EQ(dashboardLoads_, c.dashboardLoads) << enumName(c.role);
    EXPECT_TRUE(refreshed_.empty()) << "the start page is not refreshed";
  }
  auto owner = start(UserRole::owner);
  EXPECT_EQ(owner->todaySales(), 42.5);
  EXPECT_EQ(owner->productCount(), 7);
  EXPECT_FALSE(owner->loading());
}

TEST_F(ShellTest, NavigateToTheShownPageReloadsWithoutARebuild) {
  auto shell = start(UserRole::owner);
  QSignalSpy rebuilt(shell.get(), &ShellController::pageIndexChanged);
  shell->navigateTo(7);
  EXPECT_EQ(shell->pageController(), &page_);
  shell->navigateTo(7);
  EXPECT_EQ(rebuilt.count(), 1);
  EXPECT_EQ(refreshed_, (std::vector<int>{7, 7}));
  dashboardLoads_ = 0;
  shell->navigateTo(0);
  EXPECT_EQ(dashboardLoads_, 1);
  shell->refreshPage(11);
  shell->refreshPage(-1);
  EXPECT_EQ(refreshed_.size(), 2u);
  // "Coming soon" is handed no controller, though the page has one.
  ASSERT_TRUE(table_.pages[9].page.isEmpty());
  shell->navigateTo(9);
  EXPECT_EQ(shell->pageUrl(), comingSoonPage());
  EXPECT_EQ(shell->pageController(), nullptr);
  EXPECT_EQ(refreshed_.back(), 9) << "its controller still reloads";
  shell->navigateTo(0);
  EXPECT_EQ(shell->pageUrl(), pageForIndex(table_, 0));
}

TEST_F(ShellTest, ClientModeReloadsTheDashboardOnSalesAndItemsUntilClosed) {
  LanService::setConfig(LanConfig{.mode = LanMode::client, .serverIp = "127.0.0.1"});
  auto shell = start(UserRole::cashier);
  EXPECT_TRUE(shell->showLanStatus());
  ASSERT_TRUE(shell->subscribed());
  SyncEventHub::instance().publish(LanEvent{.box = "categories"});
  waitForEventReloads();
  EXPECT_EQ(dashboardLoads_, 0) << "not a box of the dashboard";
  SyncEventHub::instance().publish(LanEvent{.box = "sales"});
  waitForEventReloads();
  SyncEventHub::instance().publish(LanEvent{.box = "items"});
  waitForEventReloads();
  EXPECT_EQ(dashboardLoads_, 2) << "whatever page is shown and whatever the role";
  EXPECT_TRUE(refreshed_.empty()) << "no page follows a box";
  SyncEventHub::instance().publish(LanEvent{.box = "sales"});
  shell->onStop();  // before the gathered reload is due
  waitForEventReloads();
  SyncEventHub::instance().publish(LanEvent{.box = "sales"});
  waitForEventReloads();
  EXPECT_EQ(dashboardLoads_, 2);
}

TEST_F(ShellTest, ClientModeReloadsAPageOnTheEventsOfItsBoxes) {
  table_.pages[3].reloadBoxes = {"categories"};
  table_.pages[5].reloadBoxes = {"sales"};
  LanService::setConfig(LanConfig{.mode = LanMode::client, .serverIp = "127.0.0.1"});
  auto shell = start(UserRole::owner);
  for (const char* box : {"categories", "items", "sales"}) {
    SyncEventHub::instance().publish(LanEvent{.box = box});
  }
  EXPECT_TRUE(refreshed_.empty()) << "gathered first";
  waitForEventReloads();
  EXPECT_EQ(refreshed_, (std::vector<int>{3, 5}));
  SyncEventHub::instance().publish(LanEvent{.box = "categories"});
  waitForEventReloads();
  EXPECT_EQ(refreshed_, (std::vector<int>{3, 5, 3}));
  shell->onStop();
  SyncEventHub::instance().publish(LanEvent{.box = "categories"});
  waitForEventReloads();
  EXPECT_EQ(refreshed_.size(), 3u);
}

// A burst of events, such as a workbook import's thousands of saves, makes
// one reload of each page that follows them, not one per event.
TEST_F(ShellTest, ClientModeGathersABurstOfEventsIntoOneReload) {
  table_.pages[2].reloadBoxes = {"items", "categories"};
  LanService::setConfig(LanConfig{.mode = LanMode::client, .serverIp = "127.0.0.1"});
  auto shell = start(UserRole::owner);
  dashboardLoads_ = 0;  // the owner's first page
  for (int i = 0; i < 2000; ++i) {
    SyncEventHub::instance().publish(LanEvent{.box = i % 50 ? "items" : "categories"});
  }
  waitForEventReloads();
  EXPECT_EQ(refreshed_, std::vector<int>{2});
  EXPECT_EQ(dashboardLoads_, 1);
}

TEST_F(ShellTest, StandaloneSubscribesToNothing) {
  auto shell = start(UserRole::owner);
  EXPECT_FALSE(shell->subscribed());
  EXPECT_FALSE(shell->showLanStatus());
}

TEST_F(ShellTest, ADashboardLoadEndingAfterCloseChangesNothing) {
  session_.setCurrentUser(member(UserRole::cashier, {}));
  QTimer gate;
  gate.setSingleShot(true);
  auto shell = std::make_unique<ShellController>(
      &session_, &registry_, table_, [&]() -> QCoro::Task<DashboardFigures> {
        gate.start(10);
        co_await gate;
        DashboardFigures f;
        f.todaySales = 9.0;
        co_return f;
      });
  shell->onStart();
  auto running = shell->loadDashboard();
  EXPECT_TRUE(shell->loading());
  shell->onStop();
  testing::awaitTask(std::move(running));
  EXPECT_EQ(shell->todaySales(), 0.0);
}

TEST_F(ShellTest, NavEntriesFollowTheSessionUser) {
  auto shell = start(UserRole::owner);
  QAbstractItemModelTester tester(shell->navEntries(),
                                 QAbstractItemModelTester::FailureReportingMode::Fatal);
  EXPECT_EQ(shell->navEntries()->count(), 11);
  QSignalSpy spy(shell.get(), &ShellController::navEntriesChanged);
  session_.setCurrentUser(member(UserRole::cashier, defaultPermissionsFor(UserRole::cashier)));
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(shell->navIndexes(), (std::vector<int>{1, 2, 4, 5, 8}));
  EXPECT_EQ(shell->navEntries()->value(0, "labelKey").toString(), "nav.pos");
  EXPECT_TRUE(shell->allowed("sales.create"));
  EXPECT_FALSE(shell->allowed("staff.view"));
}

TEST_F(ShellTest, ANamedDialogReachesTheLayoutWithItsControllerWhileTheLayoutIsOpen) {
  Controller shifts;
  ASSERT_FALSE(table_.dialogs.empty());
  for (DialogDescriptor& dialog : table_.dialogs) {
    dialog.controller = [&shifts](const ControllerRegistry&) { return &shifts; };
  }
  auto shell = start(UserRole::cashier);
  QSignalSpy asked(shell.get(), &ShellController::dialogRequested);

  dialogs_.open("openShift");
  ASSERT_EQ(asked.count(), 1);
  EXPECT_EQ(asked[0][0].toUrl(), QUrl("qrc:/Sorvanta/Shifts/OpenShiftDialog.qml"));
  EXPECT_EQ(asked[0][1].value<QObject*>(), &shifts);

  dialogs_.open("noSuchDialog");  // only logged
  EXPECT_FALSE(shell->openDialog("noSuchDialog"));
  EXPECT_EQ(asked.count(), 1);

  // Once the layout has closed, a request shows nothing.
  shell->onStop();
  dialogs_.open("openShift");
  EXPECT_FALSE(shell->openDialog("openShift"));
  EXPECT_EQ(asked.count(), 1);
}

}  // namespace
}  // namespace sorvanta
