// The sign-in keypad: four digits sign in by themselves, a wrong PIN clears
// and shows the error, and a sign-in that ends after its route has gone does
// nothing further.
#include "staff/login_controller.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include <QCoroTimer>
#include <stdexcept>

#include "app/core/controller_registry.h"
#include "app/qt_app.h"
#include "app/core/router.h"
#include "app/core/ui_text.h"
#include "data/await_task.h"
#include "app/core/hash_pin.h"
#include "app/core/session_controller.h"
#include "lan/lan_client.h"

namespace sorvanta {
namespace {

class LoginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::qtApp();
    std::vector<RouteDescriptor> routes;
    for (const char* r : {"/", "/login", "/home"}) {
      routes.push_back({QString::fromLatin1(r), QUrl(QStringLiteral("qrc:/page.qml")), {}});
    }
    router_ = std::make_unique<Router>(routes, QStringLiteral("/login"), &registry_);
    Router::setInstance(router_.get());
    router_->attachNavigator();
    session_ = registry_.put(std::make_unique<SessionController>(), Lifetime::kPermanent);
    User cashier;
    cashier.id = "c1";
    cashier.name = "Carla";
    cashier.pincode = hashPin("2468");
    SessionLookups lookups;
    lookups.findActiveUserByPinHash = [this, cashier](std::string hash)
            -> QCoro::Task<std::optional<User>> {
          ++lookups_;
          if (slow_) {
            QTimer t;
            t.setSingleShot(true);
            t.start(5);
            co_await t;
          }
          if (fail_) throw std::runtime_error("box unreadable");
          if (lanStatus_ >= 0) throw LanClientError("LanClient.query: no reply", lanStatus_);
          if (hash == cashier.pincode) co_return cashier;
          co_return std::nullopt;
        };
    lookups.findOpenShiftOfUser =
        [this](std::string userId) -> QCoro::Task<std::optional<CashRegister>> {
      if (userId != shiftOwner_) co_return std::nullopt;
      CashRegister shift;
      shift.id = "shift-of-" + userId;
      shift.userId = userId;
      shift.posId = "T2";
      co_return shift;
    };
    lookups.findDevice = [](std::string id) -> QCoro::Task<std::optional<POSDevice>> {
      POSDevice device;
      device.id = id;
      device.name = "Terminal 2";
      co_return device;
    };
    session_->setLookups(lookups);
    login_ = registry_.put(std::make_unique<LoginController>(session_));
  }
  void TearDown() override {
    registry_.clear();
    Router::setInstance(nullptr);
  }

  void type(const char* digits) {
    for (const char* d = digits; *d; ++d) login_->appendDigit(QString(QLatin1Char(*d)));
  }

  ControllerRegistry registry_;
  std::unique_ptr<Router> router_;
  SessionController* session_ = nullptr;
  LoginController* login_ = nullptr;
  std::string shiftOwner_;
  int lookups_ = 0;
  bool slow_ = false;
  bool fail_ = false;
  int lanStatus_ = -1;  // a LAN request that fails with this status
};

TEST_F(LoginTest, TheFourthDigitSignsInAndMovesHome) {
  type("246");
  EXPECT_EQ(lookups_, 0);
  type("8");
  EXPECT_EQ(lookups_, 1);
  EXPECT_EQ(router_->currentRoute(), "/home");
  EXPECT_EQ(session_->userName(), "Carla");
  EXPECT_EQ(registry_.find<LoginController>(), nullptr) << "gone with its route";
}

TEST_F(LoginTest, SignInReplacesTheShiftAndKeepsTheTerminal) {
  // The owner's shift and the PC's terminal, left from the previous sign-in.
  CashRegister previous;
  previous.id = "shift-of-owner";
  previous.userId = "owner";
  previous.posId = "T1";
  POSDevice terminal;
  terminal.id = "T1";
  terminal.name = "Terminal 1";
  session_->setCurrentShift(previous);
  session_->setCurrentDevice(terminal);

  // Wrong PINs and failed reads change nothing.
  type("1111");
  fail_ = true;
  type("2468");
  fail_ = false;
  EXPECT_EQ(session_->currentShift(), previous);
  EXPECT_EQ(session_->currentDevice(), terminal);
  EXPECT_FALSE(session_->signedIn());

  // Carla has no open shift: the owner's shift goes at once, the terminal
  // stays for her.
  slow_ = true;
  type("2468");
  EXPECT_TRUE(QTest::qWaitFor([&] { return session_->signedIn(); }, 1000));
  EXPECT_FALSE(session_->currentShift()) << "never shown to the next user";
  EXPECT_TRUE(QTest::qWaitFor([&] { return router_->currentRoute() == "/home"; }, 1000));
  QTest::qWait(20);
  EXPECT_FALSE(session_->currentShift());
  EXPECT_EQ(session_->currentDevice(), terminal);

  // Now she has one on terminal T2: both are hers.
  session_->logout();
  router_->replaceAll("/login");
  login_ = registry_.put(std::make_unique<LoginController>(session_));
  shiftOwner_ = "c1";
  type("2468");
  EXPECT_TRUE(QTest::qWaitFor([&] { return session_->deviceName() == "Terminal 2"; }, 1000));
  EXPECT_EQ(session_->currentShift()->id, "shift-of-c1");
}

TEST_F(LoginTest, WrongPinClearsAndShowsTheError) {
  struct Case {
    bool fail;
    const char* errorKey;
  };
  struct LanCase {
    int status;
    const char* errorKey;
  };
  // A client PC: the server down, refusing the key, failing otherwise.
  for (const LanCase& c : {LanCase{0, "lan.test_failed"}, LanCase{403, "lan.key_refused"},
                           LanCase{500, "common.error"}}) {
    lanStatus_ = c.status;
    type("1111");
    EXPECT_EQ(login_->pin(), "") << c.errorKey;
    EXPECT_EQ(login_->error(), uiText(c.errorKey));
  }
  lanStatus_ = -1;
  for (const Case& c : {Case{false, "auth.invalid_pin"}, Case{true, "common.error"}}) {
    fail_ = c.fail;
    type("1111");
    EXPECT_EQ(login_->pin(), "") << c.errorKey;
    EXPECT_EQ(login_->error(), uiText(c.errorKey));
    EXPECT_FALSE(login_->loading());
    EXPECT_EQ(router_->currentRoute(), "/login");
  }
  // Clear and backspace on an empty PIN leave the error; a digit removes it.
  login_->clearPin();
  login_->backspace();
  EXPECT_FALSE(login_->error().isEmpty());
  type("1");
  EXPECT_EQ(login_->error(), "");
  type("2");
  login_->backspace();
  EXPECT_EQ(login_->pin(), "1");
  login_->clearPin();
  EXPECT_EQ(login_->pin(), "");
}

TEST_F(LoginTest, AFifthDigitWhileSigningInIsIgnored) {
  slow_ = true;
  fail_ = true;
  type("1234");
  EXPECT_TRUE(login_->loading());
  type("5");
  EXPECT_EQ(login_->pin(), "1234");
  EXPECT_TRUE(QTest::qWaitFor([&] { return !login_->loading(); }, 1000));
  EXPECT_EQ(lookups_, 1);
}

TEST_F(LoginTest, ASignInEndingAfterTheRouteWentDoesNothingFurther) {
  slow_ = true;
  type("2468");
  router_->replaceAll("/");  // e.g. the LAN setup was saved meanwhile
  QTest::qWait(30);
  EXPECT_EQ(router_->currentRoute(), "/");
  EXPECT_EQ(registry_.find<LoginController>(), nullptr);
}

}  // namespace
}  // namespace sorvanta
