// The main layout's page table as the features make it, the features the
// shell refuses, sidebar entries, first page, moves between pages and the
// reloads of change events.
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
#include "app/core/ui_text.h"
#include "app/qt_app.h"
#include "data/await_task.h"
#include "data/damage_notices.h"
#include "lan/lan_service.h"

namespace sorvanta {
namespace {

// The application's features, as the root makes them.
const AppFeatures& app() {
  static SessionController session;
  static ControllerRegistry registry;
  static AppFeatures features(&session, &registry);
  return features;
}

// The application's page table, as the route "/home" builds it.
ShellTable appTable() { return buildShellTable(app().features()); }

// An index no page of `table` declares.
int unusedIndex(const ShellTable& table) { return table.pages.back().index + 1; }

// The entries `user` sees among the main layout's pages 0 to 10, those the
// shell and the dashboard name (a feature may add pages after them).
std::vector<int> entriesAmongTheFirstPages(const User& user) {
  std::vector<int> entries = buildNavEntries(appTable(), user);
  std::erase_if(entries, [](int index) { return index > 10; });
  return entries;
}

std::vector<std::string> defaultPermissionsFor(UserRole role) {
  return app().tables().permissions.defaultsFor(role);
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
    EXPECT_EQ(entriesAmongTheFirstPages(c.user), c.pages) << c.what;
  }
}

TEST(PageTable, FeaturePagesTakeTheirPlacesAndTheOthersComeSoon) {
  const ShellTable table = appTable();
  EXPECT_EQ(pageForIndex(table, unusedIndex(table)), pageForIndex(table, 0));
  EXPECT_EQ(pageForIndex(table, -1), pageForIndex(table, 0));
  EXPECT_EQ(pageForIndex(table, 0), QUrl("qrc:/Sorvanta/Reports/DashboardPage.qml"));
  EXPECT_EQ(pageForIndex(table, 1), QUrl("qrc:/Sorvanta/Pos/PosPage.qml"));
  EXPECT_EQ(pageForIndex(table, 7), QUrl("qrc:/Sorvanta/Staff/StaffPage.qml"));
  EXPECT_EQ(pageForIndex(table, 8), QUrl("qrc:/Sorvanta/Shifts/ShiftsPage.qml"));
  EXPECT_EQ(pageForIndex(table, 9), QUrl("qrc:/Sorvanta/Reports/ReportsPage.qml"));
  EXPECT_EQ(pageForIndex(table, 10), QUrl("qrc:/Sorvanta/Settings/SettingsPage.qml"));

  using Keys = std::vector<std::string>;
  struct Case {
    int index;
    const char* labelKey;
    Keys permissionKeys;
    Keys reloadBoxes;
    bool controller;  // and its reload
  };
  const Case cases[] = {
      {0, "nav.dashboard", {}, {"sales", "items"}, true},
      {1, "nav.pos", {"sales.create"}, {"items", "categories"}, true},
      {7, "nav.staff", {"staff.view"}, {}, true},
      {8, "nav.shifts", {"shifts.open", "shifts.close"}, {"shifts", "sales", "cash_movements"}, true},
      {10, "nav.settings", {"settings.management"}, {}, true},
  };
  for (const Case& c : cases) {
    const PageDescriptor* page = findPage(table, c.index);
    ASSERT_NE(page, nullptr) << c.labelKey;
    EXPECT_EQ(page->labelKey, c.labelKey);
    EXPECT_EQ(page->permissionKeys, c.permissionKeys) << c.labelKey;
    EXPECT_EQ(page->reloadBoxes, c.reloadBoxes) << c.labelKey;
    EXPECT_EQ(bool(page->controller), c.controller) << c.labelKey;
    EXPECT_EQ(bool(page->reload), c.controller) << c.labelKey;
  }

  // The settings page's tabs, of several features, by order, each with its
  // page; a list tab and the backup tab with their controller and reload,
  // General with its controller only, Network with neither; only the backup
  // tab is left out on a LAN client.
  std::vector<std::pair<int, QString>> tabs;
  for (const SettingsTabDescriptor& tab : table.settingsTabs) {
    const std::string label = tab.labelKey.toStdString();
    EXPECT_FALSE(tab.page.isEmpty()) << label;
    EXPECT_EQ(tab.onLanClient, tab.labelKey != "settings.backup_restore") << label;
    tabs.emplace_back(tab.order, tab.labelKey);
    const bool list = tab.order >= 1 && tab.order <= 5;
    EXPECT_EQ(bool(tab.reload), list) << label;
    EXPECT_EQ(bool(tab.controller), tab.labelKey != "lan.network_settings") << label;
  }
  EXPECT_EQ(tabs, (std::vector<std::pair<int, QString>>{{0, "settings.general"},
                                                        {1, "nav.discounts"},
                                                        {2, "nav.payment_methods"},
                                                        {3, "pos_device.title"},
                                                        {4, "printer.title"},
                                                        {5, "settings.backup_restore"},
                                                        {6, "lan.network_settings"}}));

  // The dialogs pages open by name: the shifts feature's open-shift dialog.
  const DialogDescriptor* openShift = findDialog(table, "openShift");
  ASSERT_NE(openShift, nullptr);
  EXPECT_EQ(openShift->component, QUrl("qrc:/Sorvanta/Shifts/OpenShiftDialog.qml"));
  EXPECT_TRUE(bool(openShift->controller));
  EXPECT_EQ(findDialog(table, "closeShift"), nullptr);
}

// A feature with one page and one dialog, for the refusals below.
Feature oneFeature(const char* name, int index) {
  Feature feature;
  feature.name = name;
  PageDescriptor page;
  page.index = index;
  page.labelKey = QStringLiteral("nav.staff");
  page.icon = QStringLiteral("x");
  feature.pages = {page};
  return feature;
}

TEST(PageTable, TheShellNamesEveryPageItCannotPlace) {
  EXPECT_TRUE(tableProblems(app().features()).empty());
  EXPECT_TRUE(tableProblems({oneFeature("a", 0), oneFeature("b", 11)}).empty())
      << "no fixed count of pages";

  struct Case {
    const char* what;
    std::vector<Feature> features;
    const char* named;  // a part of the message
  };
  std::vector<Case> cases;
  cases.push_back({"one index twice", {oneFeature("a", 3), oneFeature("b", 3)}, "taken by"});
  cases.push_back({"a negative index", {oneFeature("a", -1)}, "negative"});
  cases.push_back({"a name twice", {oneFeature("a", 1), oneFeature("a", 2)}, "two features"});
  Feature unlabelled = oneFeature("a", 1);
  unlabelled.pages[0].labelKey.clear();
  cases.push_back({"no label", {unlabelled}, "no label"});
  Feature noIcon = oneFeature("a", 1);
  noIcon.pages[0].icon.clear();
  cases.push_back({"no icon", {noIcon}, "no icon"});
  Feature follows = oneFeature("a", 1);
  follows.pages[0].reloadBoxes = {"items"};
  cases.push_back({"boxes without a reload", {follows}, "no reload"});
  Feature dialogs = oneFeature("a", 1);
  dialogs.dialogs = {{QStringLiteral("pick"), QUrl(), {}}, {QStringLiteral("pick"), QUrl(), {}}};
  cases.push_back({"a dialog name twice", {dialogs}, "pick"});
  Feature keys = oneFeature("a", 1);
  keys.permissions = {{1, "permission.group_a", {{"a.view", "permission.a_view", {}}}},
                      {2, "permission.group_b", {{"a.view", "permission.a_view", {}}}}};
  cases.push_back({"a permission key twice", {keys}, "a.view"});
  for (const Case& c : cases) {
    const std::vector<QString> problems = tableProblems(c.features);
    ASSERT_EQ(problems.size(), 1u) << c.what;
    EXPECT_TRUE(problems[0].contains(QLatin1String(c.named))) << problems[0].toStdString();
  }
}

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::qtApp();
    table_ = appTable();
    for (PageDescriptor& page : table_.pages) {
      page.controller = [this](const ControllerRegistry&) { return &page_; };
      page.reload = [this, index = page.index](Controller&) { refreshed_.push_back(index); };
      page.reloadBoxes.clear();  // each test gives its own
    }
    ASSERT_EQ(table_.pages[3].index, 3) << "the pages are listed by index";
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
    auto shell = std::make_unique<ShellController>(&session_, &registry_, table_, &dialogs_);
    shell->onStart();
    return shell;
  }

  // Lets the reloads of the change events gathered so far run.
  static void waitForEventReloads() { QTest::qWait(ShellController::kEventReloadMs + 60); }

  SessionController session_;
  ControllerRegistry registry_;
  SharedDialogs dialogs_;
  Controller page_;
  ShellTable table_;
  std::vector<std::string> registered_;
  std::vector<int> refreshed_;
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
    std::vector<int> reloaded;
  };
  // Every role but cashier starts on the dashboard and loads it; the
  // cashier's point of sale is not reloaded (its controller has just
  // loaded), so a cashier's start reads no dashboard figures.
  for (const Case& c : {Case{UserRole::owner, 0, {0}}, Case{UserRole::admin, 0, {0}},
                        Case{UserRole::manager, 0, {0}}, Case{UserRole::cashier, 1, {}}}) {
    refreshed_.clear();
    auto shell = start(c.role);
    EXPECT_EQ(shell->pageIndex(), c.page) << enumName(c.role);
    EXPECT_EQ(refreshed_, c.reloaded) << enumName(c.role);
  }
}

TEST_F(ShellTest, NavigateToTheShownPageReloadsWithoutARebuild) {
  for (PageDescriptor& page : table_.pages) {
    if (page.index == 9) page.page = QUrl();  // a page still to come
  }
  auto shell = start(UserRole::owner);
  refreshed_.clear();
  QSignalSpy rebuilt(shell.get(), &ShellController::pageIndexChanged);
  shell->navigateTo(7);
  EXPECT_EQ(shell->pageController(), &page_);
  shell->navigateTo(7);
  EXPECT_EQ(rebuilt.count(), 1);
  EXPECT_EQ(refreshed_, (std::vector<int>{7, 7}));
  shell->navigateTo(0);
  EXPECT_EQ(refreshed_.back(), 0);
  shell->refreshPage(unusedIndex(table_));
  shell->refreshPage(-1);
  EXPECT_EQ(refreshed_.size(), 3u);
  // "Coming soon" is handed no controller, though the page has one.
  shell->navigateTo(9);
  EXPECT_EQ(shell->pageUrl(), comingSoonPage());
  EXPECT_EQ(shell->pageController(), nullptr);
  EXPECT_EQ(refreshed_.back(), 9) << "its controller still reloads";
  shell->navigateTo(0);
  EXPECT_EQ(shell->pageUrl(), pageForIndex(table_, 0));
}

TEST_F(ShellTest, ClientModeReloadsAPageOnTheEventsOfItsBoxesUntilClosed) {
  table_.pages[0].reloadBoxes = {"sales", "items"};  // the dashboard's
  table_.pages[3].reloadBoxes = {"categories"};
  LanService::setConfig(LanConfig{.mode = LanMode::client, .serverIp = "127.0.0.1"});
  auto shell = start(UserRole::cashier);
  EXPECT_TRUE(shell->showLanStatus());
  ASSERT_TRUE(shell->subscribed());
  for (const char* box : {"sales", "categories", "items", "customers", "categories"}) {
    SyncEventHub::instance().publish(LanEvent{.box = box});
  }
  EXPECT_TRUE(refreshed_.empty()) << "gathered first";
  waitForEventReloads();
  EXPECT_EQ(refreshed_, (std::vector<int>{0, 3}))
      << "whatever page is shown and whatever the role";
  SyncEventHub::instance().publish(LanEvent{.box = "sales"});
  shell->onStop();  // before the gathered reload is due
  waitForEventReloads();
  SyncEventHub::instance().publish(LanEvent{.box = "sales"});
  waitForEventReloads();
  EXPECT_EQ(refreshed_.size(), 2u);
}

// A burst of events, such as a workbook import's thousands of saves, makes
// one reload of each page that follows them, not one per event.
TEST_F(ShellTest, ClientModeGathersABurstOfEventsIntoOneReload) {
  table_.pages[2].reloadBoxes = {"items", "categories"};
  LanService::setConfig(LanConfig{.mode = LanMode::client, .serverIp = "127.0.0.1"});
  auto shell = start(UserRole::owner);
  refreshed_.clear();  // the owner's first page
  for (int i = 0; i < 2000; ++i) {
    SyncEventHub::instance().publish(LanEvent{.box = i % 50 ? "items" : "categories"});
  }
  waitForEventReloads();
  EXPECT_EQ(refreshed_, std::vector<int>{2});
}

TEST_F(ShellTest, StandaloneSubscribesToNothing) {
  table_.pages[0].reloadBoxes = {"sales", "items"};
  auto shell = start(UserRole::owner);
  EXPECT_FALSE(shell->subscribed());
  EXPECT_FALSE(shell->showLanStatus());
}

TEST_F(ShellTest, NavEntriesFollowTheSessionUser) {
  auto shell = start(UserRole::owner);
  QAbstractItemModelTester tester(shell->navEntries(),
                                 QAbstractItemModelTester::FailureReportingMode::Fatal);
  EXPECT_EQ(shell->navEntries()->count(), static_cast<int>(table_.pages.size()));
  QSignalSpy spy(shell.get(), &ShellController::navEntriesChanged);
  session_.setCurrentUser(member(UserRole::cashier, defaultPermissionsFor(UserRole::cashier)));
  EXPECT_EQ(spy.count(), 1);
  EXPECT_EQ(shell->navIndexes(),
            buildNavEntries(table_, member(UserRole::cashier,
                                           defaultPermissionsFor(UserRole::cashier))));
  EXPECT_EQ(shell->navEntries()->value(0, "labelKey").toString(), "nav.pos");
  EXPECT_TRUE(shell->allowed("sales.create"));
  EXPECT_FALSE(shell->allowed("staff.view"));
}

// Damaged records found since the owner last looked: the owner's layout
// holds the notice (box, count and file, each notice in its own
// paragraph, one record in the singular), no other role's does; once
// acknowledged, only the notices that came while it was shown are left for
// the next sign-in.
TEST_F(ShellTest, TheOwnerAloneIsShownTheDamageNotice) {
  const DamageNotice keptAside{DamageNotice::Kind::setAside, "sales", 2,
                               "/data/sales.vorn.damaged-17"};
  const DamageNotice lost{DamageNotice::Kind::lost, "items", 3, ""};
  DamageNotices::add(keptAside);
  DamageNotices::add(lost);
  for (const UserRole role : {UserRole::cashier, UserRole::manager, UserRole::admin}) {
    EXPECT_EQ(start(role)->damageNotice(), "") << enumName(role);
  }
  auto shell = start(UserRole::owner);
  const QStringList paragraphs = shell->damageNotice().split(QStringLiteral("\n\n"));
  ASSERT_EQ(paragraphs.size(), 3) << shell->damageNotice().toStdString();
  EXPECT_EQ(paragraphs[1], uiTextWith(QStringLiteral("damage.set_aside"),
                                      {{QStringLiteral("box"), QStringLiteral("sales")},
                                       {QStringLiteral("count"), QStringLiteral("2")},
                                       {QStringLiteral("file"),
                                        QStringLiteral("/data/sales.vorn.damaged-17")}}));
  EXPECT_TRUE(paragraphs[2].contains(QStringLiteral("\"items\""))) << paragraphs[2].toStdString();
  EXPECT_TRUE(paragraphs[2].contains(QStringLiteral("3"))) << paragraphs[2].toStdString();

  const DamageNotice later{DamageNotice::Kind::skipped, "customers", 1, ""};
  DamageNotices::add(later);
  QSignalSpy changed(shell.get(), &ShellController::damageNoticeChanged);
  shell->acknowledgeDamageNotice();
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(shell->damageNotice(), "");
  EXPECT_EQ(DamageNotices::pending(), std::vector<DamageNotice>{later});
  // One record reads in the singular.
  EXPECT_EQ(start(UserRole::owner)->damageNotice().split(QStringLiteral("\n\n")).value(1),
            uiTextWith(QStringLiteral("damage.skipped_one"),
                       {{QStringLiteral("box"), QStringLiteral("customers")}}));
  DamageNotices::seen(1);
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
  EXPECT_EQ(asked[0][2].toString(), "openShift");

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
