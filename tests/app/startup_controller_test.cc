// The start routine's decisions: "/setup" or "/login", a route replaced
// while it waits, and failures that end it on the splash page.
#include "app/startup_controller.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <QCoroTimer>
#include <stdexcept>

#include "app/core/controller_registry.h"
#include "app/qt_app.h"
#include "app/core/router.h"
#include "app/core/session_controller.h"
#include "app/core/notification_center.h"

namespace sorvanta {
namespace {

QCoro::Task<void> aMoment() {
  QTimer timer;
  timer.setSingleShot(true);
  timer.start(1);
  co_await timer;
}

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::qtApp();
    std::vector<RouteDescriptor> routes;
    for (const char* r : {"/", "/server-setup", "/setup", "/login", "/home"}) {
      routes.push_back({QString::fromLatin1(r), QUrl(QStringLiteral("qrc:/page.qml")), {}});
    }
    router_ = std::make_unique<Router>(routes, QStringLiteral("/"), &registry_);
    Router::setInstance(router_.get());
    router_->attachNavigator();
    session_ = registry_.put(std::make_unique<SessionController>(), Lifetime::kPermanent);
    SessionLookups lookups;
    lookups.loadStore = [this]() -> QCoro::Task<std::optional<Store>> {
      ++storeReads_;
      if (storeFails_) throw std::runtime_error("box not open");
      co_return std::optional<Store>(store_);  // a copy: co_return moves lvalues
    };
    session_->setLookups(lookups);
    NotificationCenter::instance().setTiming(0, 0);
  }
  void TearDown() override {
    registry_.clear();
    Router::setInstance(nullptr);
  }

  // Registers the splash's controller and runs the loop until the routine
  // has moved or given up.
  void runStartup(StartupSteps steps) {
    if (!steps.wait) steps.wait = aMoment;
    registry_.put(std::make_unique<StartupController>(session_, steps));
    (void)QTest::qWaitFor([&] { return router_->currentRoute() != "/"; }, 500);
    QTest::qWait(20);
  }

  ControllerRegistry registry_;
  std::unique_ptr<Router> router_;
  SessionController* session_ = nullptr;
  std::optional<Store> store_;
  bool storeFails_ = false;
  int storeReads_ = 0;
};

TEST_F(StartupTest, NoStoreGoesToSetupAndAStoreToLogin) {
  runStartup({});
  EXPECT_EQ(router_->currentRoute(), "/setup");
  EXPECT_EQ(registry_.find<StartupController>(), nullptr) << "closed with the splash route";

  store_ = Store{.id = "s1", .name = "Corner Shop"};
  router_->replaceAll("/");
  runStartup({});
  EXPECT_EQ(router_->currentRoute(), "/login");
  EXPECT_EQ(session_->storeName(), "Corner Shop");
  EXPECT_EQ(registry_.find<SessionController>(), session_) << "the session outlives the route";
}

TEST_F(StartupTest, TheDataOpensDuringTheSplashAndTheRestAfterTheStartRoute) {
  std::vector<std::string> order;
  StartupSteps steps;
  steps.wait = [&]() -> QCoro::Task<void> {
    order.push_back("wait starts");
    co_await aMoment();
    order.push_back("wait ends");
  };
  steps.openData = [&]() -> QCoro::Task<void> {
    order.push_back("open data");
    co_return;
  };
  steps.loadLanConfig = [&] { order.push_back("LAN configuration"); };
  steps.startRouteShown = [&] { order.push_back("shown " + router_->currentRoute().toStdString()); };
  runStartup(steps);
  EXPECT_EQ(order, (std::vector<std::string>{"wait starts", "open data", "wait ends",
                                             "LAN configuration", "shown /setup"}));
}

TEST_F(StartupTest, ARouteReplacedByTheLanRoleStopsTheRoutine) {
  store_ = Store{.id = "s1", .name = "Corner Shop"};
  StartupSteps steps;
  steps.startLanRole = [this]() -> QCoro::Task<void> {
    router_->replaceAll("/server-setup");  // an unreachable server
    co_await aMoment();
  };
  runStartup(steps);
  QTest::qWait(20);
  EXPECT_EQ(router_->currentRoute(), "/server-setup");
  EXPECT_EQ(storeReads_, 0);
}

TEST_F(StartupTest, UnreadableStoreOrLanConfigIsReportedOnTheSplash) {
  struct Case {
    const char* what;
    bool storeFails;
    bool configFails;
  };
  for (const Case& c : {Case{"store", true, false}, Case{"LAN configuration", false, true}}) {
    storeFails_ = c.storeFails;
    StartupSteps steps;
    if (c.configFails) steps.loadLanConfig = [] { throw std::runtime_error("bad port"); };
    QSignalSpy shown(&NotificationCenter::instance(), &NotificationCenter::changed);
    router_->replaceAll("/");
    runStartup(steps);
    EXPECT_EQ(router_->currentRoute(), "/") << c.what;
    EXPECT_GT(shown.count(), 0) << c.what << ": reported";
  }
}

TEST_F(StartupTest, RebuildingTheSplashDoesNotStartASecondRoutine) {
  StartupSteps steps;
  steps.wait = aMoment;
  int lanStarts = 0;
  steps.startLanRole = [&]() -> QCoro::Task<void> {
    ++lanStarts;
    co_return;
  };
  registry_.put(std::make_unique<StartupController>(session_, steps));
  registry_.put(std::make_unique<StartupController>(session_, steps));  // kept: the held one
  (void)QTest::qWaitFor([&] { return router_->currentRoute() != "/"; }, 500);
  EXPECT_EQ(lanStarts, 1);
}

}  // namespace
}  // namespace sorvanta
