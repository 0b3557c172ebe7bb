#include "app/core/session_controller.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <stdexcept>

#include "app/core/confirm_dialog_service.h"
#include "app/core/controller_registry.h"
#include "app/core/hash_pin.h"
#include "app/core/router.h"
#include "app/qt_app.h"

namespace sorvanta {
namespace {

// What the data layer would hold: users, shifts and terminals.
struct FakeData {
  std::vector<User> users;
  std::vector<CashRegister> shifts;
  std::vector<POSDevice> devices;
  std::optional<Store> store;
  bool failStore = false;
  std::vector<std::string> digestsAsked;
};

SessionLookups lookupsOver(FakeData* data) {
  SessionLookups l;
  l.loadStore = [data]() -> QCoro::Task<std::optional<Store>> {
    if (data->failStore) throw std::runtime_error("box not open");
    co_return data->store;
  };
  l.findActiveUserByPinHash = [data](std::string hash) -> QCoro::Task<std::optional<User>> {
    data->digestsAsked.push_back(hash);
    for (const User& u : data->users) {
      if (u.pincode == hash && u.isActive) co_return u;
    }
    co_return std::nullopt;
  };
  l.findOpenShiftOfUser = [data](std::string userId) -> QCoro::Task<std::optional<CashRegister>> {
    for (const CashRegister& s : data->shifts) {
      if (s.userId == userId && s.status == ShiftStatus::open) co_return s;
    }
    co_return std::nullopt;
  };
  l.findDevice = [data](std::string id) -> QCoro::Task<std::optional<POSDevice>> {
    for (const POSDevice& d : data->devices) {
      if (d.id == id) co_return d;
    }
    co_return std::nullopt;
  };
  return l;
}

User user(const char* id, const char* pin, bool active = true) {
  User u;
  u.id = id;
  u.name = std::string("User ") + id;
  u.pincode = hashPin(QString::fromLatin1(pin));
  u.isActive = active;
  return u;
}

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::qtApp();
    data_.users = {user("owner", "1234"), user("cashier", "5678"),
                   user("gone", "9999", /*active=*/false)};
    CashRegister shift;
    shift.id = "shift-1";
    shift.userId = "owner";
    shift.posId = "T";
    data_.shifts = {shift};
    POSDevice terminal;
    terminal.id = "T";
    terminal.name = "Terminal 1";
    data_.devices = {terminal};
    Store store;
    store.id = "store-1";
    store.name = "Corner Shop";
    data_.store = store;
  }

  FakeData data_;
};

TEST(HashPin, IsTheLowerCaseHexSha256OfTheUtf8Pin) {
  EXPECT_EQ(hashPin("1234"), "03ac674216f3e15c761ee1a5e255f067953623c8b388b4459e13f978d7c846f4");
  EXPECT_EQ(hashPin("0000"), "9af15b336e6a9619928537df30b2e6a2376569fcf9d7e773eccede65606529a0");
  EXPECT_EQ(hashPin("1234"), hashPin(QStringLiteral("1234")));
}

TEST_F(SessionTest, SignsInByDigestOnlyActiveUsersAndRestoresTheOpenShift) {
  SessionController session(lookupsOver(&data_));
  QSignalSpy userSpy(&session, &SessionController::currentUserChanged);

  const struct {
    const char* pin;
    const char* signedInAs;  // nullptr: refused, nobody signed in
  } cases[] = {{"1111", nullptr}, {"9999", nullptr}, {"5678", "cashier"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pin);
    session.logout();
    const std::optional<User> found = QCoro::waitFor(session.loginWithPin(c.pin));
    EXPECT_EQ(data_.digestsAsked.back(), hashPin(c.pin));
    EXPECT_EQ(found.has_value(), c.signedInAs != nullptr);
    EXPECT_EQ(session.signedIn(), c.signedInAs != nullptr);
    if (c.signedInAs) {
      EXPECT_EQ(session.currentUser()->id, c.signedInAs);
    }
  }
  EXPECT_EQ(userSpy.count(), 1);  // only the one sign-in changed the user

  // The owner has an open shift on terminal T.
  QCoro::waitFor(session.loginWithPin("1234"));
  ASSERT_TRUE(session.currentShift());
  EXPECT_EQ(session.currentShift()->id, "shift-1");
  ASSERT_TRUE(session.currentDevice());
  EXPECT_EQ(session.deviceName(), "Terminal 1");

  // The cashier has none: the shift goes, the terminal from before stays.
  QCoro::waitFor(session.loginWithPin("5678"));
  EXPECT_FALSE(session.currentShift());
  EXPECT_EQ(session.deviceName(), "Terminal 1");
}

TEST_F(SessionTest, LogoutKeepsStoreShiftAndTerminal) {
  SessionController session(lookupsOver(&data_));
  QCoro::waitFor(session.loadStore());
  QCoro::waitFor(session.loginWithPin("1234"));
  ASSERT_TRUE(session.signedIn());
  session.logout();
  EXPECT_FALSE(session.signedIn());
  EXPECT_EQ(session.storeName(), "Corner Shop");
  EXPECT_TRUE(session.currentShift());
  EXPECT_TRUE(session.currentDevice());
}

TEST_F(SessionTest, LoadStoreFailurePassesToTheCallerAndKeepsTheStore) {
  SessionController session(lookupsOver(&data_));
  QCoro::waitFor(session.loadStore());
  data_.failStore = true;
  // (QCoro::waitFor does not return from a task that throws: catch inside.)
  auto failed = [&session]() -> QCoro::Task<bool> {
    try {
      co_await session.loadStore();
    } catch (const std::runtime_error&) {
      co_return true;
    }
    co_return false;
  };
  EXPECT_TRUE(QCoro::waitFor(failed()));
  EXPECT_EQ(session.storeName(), "Corner Shop");
  data_.failStore = false;
  data_.store.reset();
  QCoro::waitFor(session.loadStore());
  EXPECT_FALSE(session.hasStore());
}

TEST_F(SessionTest, ConfirmLogoutActsOnlyOnConfirmation) {
  ControllerRegistry registry;
  Router router({{"/home", QUrl("qrc:/home.qml"), {}},
                 {"/login", QUrl("qrc:/login.qml"), {}}},
                "/home", &registry);
  Router::setInstance(&router);
  router.attachNavigator();
  SessionController session(lookupsOver(&data_));
  ConfirmDialogService& dialog = ConfirmDialogService::instance();

  const struct {
    const char* name;
    void (ConfirmDialogService::*answer)(int);
    bool loggedOut;
  } cases[] = {{"cancel", &ConfirmDialogService::cancel, false},
               {"dismiss", &ConfirmDialogService::dismiss, false},
               {"confirm", &ConfirmDialogService::confirm, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QCoro::waitFor(session.loginWithPin("1234"));
    router.replaceAll("/home");
    session.requestLogout();
    ASSERT_TRUE(dialog.open());
    (dialog.*(c.answer))(dialog.requestId());
    QCoreApplication::processEvents();
    EXPECT_EQ(session.signedIn(), !c.loggedOut);
    EXPECT_EQ(router.currentRoute(), c.loggedOut ? "/login" : "/home");
  }
  Router::setInstance(nullptr);
}

}  // namespace
}  // namespace sorvanta
