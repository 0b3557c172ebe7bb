#include "app/core/controller_registry.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QString>
#include <QStringList>

#include "app/core/router.h"
#include "app/qt_app.h"

namespace sorvanta {
namespace {

QStringList g_log;

// Controllers that write their start and close hooks to g_log.
template <int N>
class Probe : public Controller {
 public:
  void onStart() override { g_log << QStringLiteral("start %1").arg(N); }
  void onStop() override { g_log << QStringLiteral("stop %1").arg(N); }
};

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::qtApp();
    g_log.clear();
  }
  ControllerRegistry registry_;
};

TEST_F(RegistryTest, OneInstancePerTypeStartedOnceAtRegistration) {
  auto* first = registry_.put(std::make_unique<Probe<1>>());
  auto* again = registry_.put(std::make_unique<Probe<1>>());
  EXPECT_EQ(first, again);
  EXPECT_EQ(g_log, QStringList{"start 1"});
  EXPECT_EQ(registry_.find<Probe<1>>(), first);
  EXPECT_EQ(registry_.find<Probe<2>>(), nullptr);
  EXPECT_THROW(registry_.get<Probe<2>>(), std::logic_error);
}

TEST_F(RegistryTest, RouteReplacementStopsTheLeavingRoutesControllersButNotPermanentOnes) {
  Router router({{"/", QUrl("qrc:/a.qml"), {}}, {"/login", QUrl("qrc:/b.qml"), {}}}, "/",
                &registry_);
  QSignalSpy replaced(&router, &Router::routeReplaced);
  // The leaving pages are told to go while their controllers still live.
  QStringList stoppedWhenLeaving;
  QObject::connect(&router, &Router::routesLeaving, [&] { stoppedWhenLeaving = g_log; });

  // No navigator yet: moves do nothing.
  EXPECT_FALSE(router.replaceAll("/login"));
  EXPECT_EQ(replaced.count(), 0);

  router.attachNavigator();
  EXPECT_EQ(router.currentRoute(), "/");
  EXPECT_EQ(router.currentPage(), QUrl("qrc:/a.qml"));
  registry_.put(std::make_unique<Probe<1>>(), Lifetime::kPermanent);
  QPointer<Controller> routeOwned = registry_.put(std::make_unique<Probe<2>>());
  registry_.put(std::make_unique<Probe<3>>());

  EXPECT_FALSE(router.replaceAll("/nowhere"));
  EXPECT_TRUE(router.replaceAll("/login"));
  EXPECT_EQ(router.currentRoute(), "/login");
  EXPECT_EQ(g_log, (QStringList{"start 1", "start 2", "start 3", "stop 3", "stop 2"}));
  EXPECT_EQ(stoppedWhenLeaving, (QStringList{"start 1", "start 2", "start 3"}));
  EXPECT_NE(registry_.find<Probe<1>>(), nullptr);
  EXPECT_EQ(registry_.find<Probe<2>>(), nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(routeOwned.isNull());

  // The same route again is built afresh: its controllers start anew.
  registry_.put(std::make_unique<Probe<2>>());
  g_log.clear();
  EXPECT_TRUE(router.replaceAll("/login"));
  registry_.put(std::make_unique<Probe<2>>());
  EXPECT_EQ(g_log, (QStringList{"stop 2", "start 2"}));
  EXPECT_EQ(replaced.count(), 3);
}

TEST_F(RegistryTest, APushedRouteLiesOverTheRoutesBelowUntilEveryRouteIsReplaced) {
  // "/home" registers controller 1 for its page and 2 beside it; the LAN
  // setup page, opened on top, registers 3.
  auto factory = [](auto probe) -> ControllerFactory {
    return [](ControllerRegistry& r) -> Controller* {
      return r.put(std::make_unique<decltype(probe)>());
    };
  };
  Router router({{"/", QUrl("qrc:/a.qml"), {}},
                 {"/home", QUrl("qrc:/home.qml"), factory(Probe<1>())},
                 {"/server-setup", QUrl("qrc:/lan.qml"), factory(Probe<3>())}},
                "/", &registry_);
  QSignalSpy pushed(&router, &Router::routePushed);
  QSignalSpy replaced(&router, &Router::routeReplaced);
  EXPECT_FALSE(router.push("/server-setup")) << "no navigator yet";
  router.attachNavigator();
  ASSERT_TRUE(router.replaceAll("/home"));
  auto* home = router.currentController();
  registry_.put(std::make_unique<Probe<2>>());

  EXPECT_FALSE(router.push("/nowhere"));
  ASSERT_TRUE(router.push("/server-setup"));
  EXPECT_EQ(pushed.count(), 1);
  EXPECT_EQ(router.stackNames(), (QStringList{"/home", "/server-setup"}));
  EXPECT_EQ(router.currentRoute(), "/server-setup");
  EXPECT_EQ(router.currentPage(), QUrl("qrc:/lan.qml"));
  EXPECT_EQ(router.currentController(), registry_.find<Probe<3>>());
  // The route below keeps its controllers, started once and not stopped.
  EXPECT_EQ(registry_.find<Probe<1>>(), home);
  EXPECT_NE(registry_.find<Probe<2>>(), nullptr);
  EXPECT_EQ(g_log, (QStringList{"start 1", "start 2", "start 3"}));

  // Saving the LAN setup replaces every route: the top route's controllers
  // stop first, then those of "/home".
  g_log.clear();
  ASSERT_TRUE(router.replaceAll("/"));
  EXPECT_EQ(g_log, (QStringList{"stop 3", "stop 2", "stop 1"}));
  EXPECT_EQ(router.stackNames(), QStringList{"/"});
  EXPECT_EQ(router.depth(), 1);
  EXPECT_EQ(registry_.find<Probe<1>>(), nullptr);
  EXPECT_EQ(registry_.find<Probe<3>>(), nullptr);
  EXPECT_EQ(replaced.count(), 3);
}

TEST_F(RegistryTest, GoingBackClosesOnlyThePushedRoute) {
  auto factory = [](auto probe) -> ControllerFactory {
    return [](ControllerRegistry& r) -> Controller* {
      return r.put(std::make_unique<decltype(probe)>());
    };
  };
  Router router({{"/home", QUrl("qrc:/home.qml"), factory(Probe<1>())},
                 {"/server-setup", QUrl("qrc:/lan.qml"), factory(Probe<3>())}},
                "/home", &registry_);
  QStringList stoppedWhenPopping;
  QObject::connect(&router, &Router::routePopping, [&] { stoppedWhenPopping = g_log; });
  router.attachNavigator();
  auto* home = router.currentController();
  EXPECT_FALSE(router.back()) << "nothing below the only route";
  ASSERT_TRUE(router.push("/server-setup"));

  g_log.clear();
  ASSERT_TRUE(router.back());
  EXPECT_EQ(stoppedWhenPopping, QStringList{}) << "the page goes before its controller stops";
  EXPECT_EQ(g_log, QStringList{"stop 3"});
  EXPECT_EQ(router.stackNames(), QStringList{"/home"});
  EXPECT_EQ(router.currentController(), home);
  EXPECT_EQ(registry_.find<Probe<3>>(), nullptr);
  EXPECT_EQ(registry_.find<Probe<1>>(), home) << "the page below keeps its controller";

  // A controller registered now belongs to "/home" again, and goes with it.
  registry_.put(std::make_unique<Probe<2>>());
  g_log.clear();
  ASSERT_TRUE(router.replaceAll("/home"));
  EXPECT_EQ(g_log.mid(0, 2), (QStringList{"stop 2", "stop 1"}));
}

TEST_F(RegistryTest, FindsControllersByClassNameForQml) {
  auto* held = registry_.put(std::make_unique<Probe<1>>());
  EXPECT_EQ(registry_.byClassName(QLatin1String(held->metaObject()->className())), held);
  EXPECT_EQ(registry_.byClassName("NoSuchController"), nullptr);
}

}  // namespace
}  // namespace sorvanta
