// The setup wizard without a window: each step's checks, moving between
// steps, and finishing (records written, session filled, "/home"), with a
// failed finish that is retried.
#include "setup/setup_controller.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <QTest>

#include <QCoroTask>
#include <QCoroTimer>
#include <chrono>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/qt_app.h"
#include "app/core/ui_text.h"
#include "data/await_task.h"
#include "setup/setup_validation.h"
#include "app/core/hash_pin.h"
#include "app/core/session_controller.h"
#include "app/core/notification_center.h"

namespace sorvanta {
namespace {

TEST(SetupValidationTest, EachFieldsRules) {
  struct Case {
    const char* what;
    QString result;
    const char* expected;
  };
  const Case cases[] = {
      {"store name empty", validateStoreName(""), "setup.validation.store_name_required"},
      {"store name blanks", validateStoreName(" \t "), "setup.validation.store_name_required"},
      {"store name", validateStoreName(" Corner Shop "), ""},
      {"owner name empty", validateOwnerName(""), "setup.validation.owner_name_required"},
      {"owner name blanks", validateOwnerName("   "), "setup.validation.owner_name_required"},
      {"owner name", validateOwnerName("Ana"), ""},
      {"pin empty", validatePin(""), "setup.validation.pin_required"},
      {"pin short", validatePin("123"), "setup.validation.pin_length"},
      {"pin long", validatePin("12345"), "setup.validation.pin_length"},
      {"pin letters", validatePin("12a4"), "setup.validation.pin_digits_only"},
      {"pin", validatePin("0420"), ""},
      {"confirm empty", validateConfirmPin("", "1234"), "setup.pin_mismatch"},
      {"confirm short", validateConfirmPin("123", "1234"), "setup.pin_mismatch"},
      {"both short and equal", validateConfirmPin("123", "123"), ""},
      {"confirm one digit off", validateConfirmPin("1235", "1234"), "setup.pin_mismatch"},
      {"confirm same", validateConfirmPin("1234", "1234"), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result.toStdString(), c.expected) << c.what;
  EXPECT_EQ(pinDigits("1a2 3-4567"), "1234");
  EXPECT_EQ(pinDigits("x"), "");
}

// Records kept by id, as the boxes keep them, and the calls in order.
struct FakeData {
  std::map<std::string, Store> stores;
  std::map<std::string, User> users;
  std::vector<std::string> calls;
  int failUserSaves = 0;
  int delayMs = 0;  // each store save waits this long
  std::vector<QString> routes;

  SetupActions actions() {
    return {
        [this](Store s) -> QCoro::Task<void> {
          calls.push_back("store");
          if (delayMs > 0) co_await QCoro::sleepFor(std::chrono::milliseconds(delayMs));
          stores[s.id] = s;
        },
        [this](User u) -> QCoro::Task<void> {
          calls.push_back("user");
          if (failUserSaves > 0) {
            --failUserSaves;
            throw std::runtime_error("box not open");
          }
          users[u.id] = u;
          co_return;
        },
        [this](QString route) { routes.push_back(route); },
    };
  }
};

class SetupControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::qtApp();
    NotificationCenter::instance().setTiming(0, 1);
    QObject::connect(&NotificationCenter::instance(), &NotificationCenter::changed, &session_,
                     [this] {
                       const auto& c = NotificationCenter::instance();
                       if (c.showing() && (shown_.isEmpty() || shown_.last() != c.message())) {
                         shown_.append(c.message());
                       }
                     });
  }

  void fillAll(SetupController& w) {
    w.setStoreName("  Corner Shop ");
    w.next();
    w.setOwnerName(" Ana Lima ");
    w.next();
    w.setPin("1234");
    w.setConfirmPin("1234");
  }

  bool notified(const char* key) {
    const QString text = uiText(QString::fromLatin1(key));
    return QTest::qWaitFor([&] { return shown_.contains(text); }, 1000);
  }

  SessionController session_;
  FakeData data_;
  QStringList shown_;
};

TEST_F(SetupControllerTest, EachStepMovesOnOnlyWhenItsFormPasses) {
  SetupController w(&session_, data_.actions());
  EXPECT_EQ(w.step(), 0);
  w.next();
  EXPECT_EQ(w.step(), 0);
  EXPECT_EQ(w.errorKeys()[0], "setup.validation.store_name_required");
  EXPECT_EQ(w.storeNameError(), uiText("setup.validation.store_name_required"));
  w.setStoreName("Shop");
  w.next();
  EXPECT_EQ(w.step(), 1);
  EXPECT_EQ(w.errorKeys()[0], "");
  w.next();
  EXPECT_EQ(w.step(), 1);
  EXPECT_EQ(w.errorKeys()[1], "setup.validation.owner_name_required");
  w.setOwnerName("Ana");
  w.next();
  EXPECT_EQ(w.step(), 2);
  // A confirmation one digit off: messages, no record written.
  w.setPin("1234");
  w.setConfirmPin("1235");
  w.next();
  EXPECT_EQ(w.step(), 2);
  EXPECT_EQ(w.errorKeys()[3], "setup.pin_mismatch");
  EXPECT_TRUE(data_.calls.empty());
  // PIN fields keep four digits at most.
  w.setPin("98a7654");
  EXPECT_EQ(w.pin(), "9876");
}

TEST_F(SetupControllerTest, AFieldsMessageGoesWhenTheFieldChanges) {
  SetupController w(&session_, data_.actions());
  QSignalSpy invalid(&w, &SetupController::invalid);
  w.next();
  EXPECT_EQ(invalid.count(), 1);
  w.setStoreName("S");
  EXPECT_EQ(w.errorKeys()[0], "");
  w.next();
  w.next();
  EXPECT_EQ(w.errorKeys()[1], "setup.validation.owner_name_required");
  w.setOwnerName("A");
  EXPECT_EQ(w.errorKeys()[1], "");
  w.next();
  w.setPin("12");
  w.setConfirmPin("1234");
  w.next();
  EXPECT_EQ(invalid.count(), 3);
  EXPECT_EQ(w.errorKeys()[2], "setup.validation.pin_length");
  EXPECT_EQ(w.errorKeys()[3], "setup.pin_mismatch");
  // Changing the PIN clears both: the mismatch was with the old PIN.
  w.setPin("1234");
  EXPECT_EQ(w.errorKeys()[2], "");
  EXPECT_EQ(w.errorKeys()[3], "");
  w.setConfirmPin("12");
  w.next();
  EXPECT_EQ(w.errorKeys()[3], "setup.pin_mismatch");
  w.setConfirmPin("1234");
  EXPECT_EQ(w.errorKeys()[3], "");
  EXPECT_TRUE(data_.calls.empty());
}

TEST_F(SetupControllerTest, GoingBackAndForthKeepsEveryTextAndChecksThePinAgain) {
  SetupController w(&session_, data_.actions());
  fillAll(w);
  w.setStorePhone("84 000 0000");
  w.setOwnerEmail("ana@example.com");
  w.back();
  w.back();
  EXPECT_EQ(w.step(), 0);
  w.back();
  EXPECT_EQ(w.step(), 0);
  EXPECT_EQ(w.storeName(), "  Corner Shop ");
  w.next();
  w.next();
  EXPECT_EQ(w.step(), 2);
  EXPECT_EQ(w.ownerName(), " Ana Lima ");
  EXPECT_EQ(w.pin(), "1234");
  w.setConfirmPin("123");
  w.next();
  EXPECT_EQ(w.errorKeys()[3], "setup.pin_mismatch");
  EXPECT_TRUE(data_.calls.empty());
}

TEST_F(SetupControllerTest, NoCountryKeepsStepZeroWithANotification) {
  SetupController w(&session_, data_.actions());
  w.setStoreName("Shop");
  w.setCountry(std::nullopt);
  w.next();
  EXPECT_EQ(w.step(), 0);
  EXPECT_TRUE(notified("setup.validation.country_required"));
  // A picker closed without a choice keeps what there is; a choice replaces it.
  w.chooseCountry(QVariant());
  EXPECT_FALSE(w.country().has_value());
  CountryInfo br;
  br.name = "Brazil";
  br.code = "BR";
  br.currency = "BRL";
  br.currencySymbol = "R$";
  w.chooseCountry(QVariant::fromValue(br));
  EXPECT_EQ(w.countryCode(), "BR");
  w.chooseCountry(QVariant());
  EXPECT_EQ(w.countryCode(), "BR");
  w.next();
  EXPECT_EQ(w.step(), 1);
}

TEST_F(SetupControllerTest, FinishWritesStoreThenOwnerAndSignsTheOwnerIn) {
  SetupController w(&session_, data_.actions());
  fillAll(w);
  w.next();  // starts the finish
  ASSERT_TRUE(QTest::qWaitFor([&] { return !data_.routes.empty(); }, 1000));
  EXPECT_EQ(data_.routes, std::vector<QString>{"/home"});
  EXPECT_EQ(data_.calls, (std::vector<std::string>{"store", "user"}));
  ASSERT_EQ(data_.stores.size(), 1u);
  ASSERT_EQ(data_.users.size(), 1u);
  const Store& store = data_.stores.begin()->second;
  const User& owner = data_.users.begin()->second;
  // The untouched country field gives the built-in default.
  EXPECT_EQ(store.countryCode, "MZ");
  EXPECT_EQ(store.currencyCode, "MZN");
  EXPECT_EQ(store.currencySymbol, "MT");
  EXPECT_EQ(store.name, "Corner Shop");
  EXPECT_EQ(store.ownerId, owner.id);
  EXPECT_EQ(store.taxName, "");
  EXPECT_EQ(store.taxRate, 0.0);
  EXPECT_EQ(store.taxType, TaxType::exclusive);
  EXPECT_TRUE(store.printLogo);
  EXPECT_FALSE(store.phone.has_value());    // empty: none, not ""
  EXPECT_FALSE(store.address.has_value());
  EXPECT_FALSE(store.logoPath.has_value());
  EXPECT_FALSE(store.synced);
  EXPECT_FALSE(store.updatedAt.has_value());
  EXPECT_EQ(owner.storeId, store.id);
  EXPECT_EQ(owner.name, "Ana Lima");
  EXPECT_EQ(owner.role, UserRole::owner);
  EXPECT_TRUE(owner.isActive);
  EXPECT_TRUE(owner.permissions.empty());
  EXPECT_TRUE(owner.hasPermission("settings.management"));
  EXPECT_EQ(owner.pincode, hashPin("1234"));
  EXPECT_FALSE(owner.email.has_value());
  EXPECT_EQ(owner.createdAt, store.createdAt);
  EXPECT_EQ(store.id.size(), 24u);
  EXPECT_NE(store.id, owner.id);
  // Signed in without a PIN sign-in.
  ASSERT_TRUE(session_.currentUser().has_value());
  EXPECT_EQ(session_.currentUser()->id, owner.id);
  EXPECT_EQ(session_.currentStore()->id, store.id);
  EXPECT_FALSE(w.saving());
}

TEST_F(SetupControllerTest, OptionalTextsAreTrimmedAndKept) {
  SetupController w(&session_, data_.actions());
  w.setStorePhone(" 84 000 0000 ");
  w.setStoreAddress(" 1 Main St ");
  w.setOwnerEmail(" ana@example.com ");
  fillAll(w);
  ASSERT_TRUE(testing::awaitTask(w.finishSetup()));
  const Store& store = data_.stores.begin()->second;
  EXPECT_EQ(store.phone, "84 000 0000");
  EXPECT_EQ(store.address, "1 Main St");
  EXPECT_EQ(data_.users.begin()->second.email, "ana@example.com");
}

TEST_F(SetupControllerTest, ARetryAfterAFailureRewritesTheSameStoreAndOwner) {
  data_.failUserSaves = 1;
  SetupController w(&session_, data_.actions());
  fillAll(w);
  EXPECT_FALSE(testing::awaitTask(w.finishSetup()));
  EXPECT_TRUE(notified("common.error_occurred"));
  EXPECT_EQ(w.step(), 2);
  EXPECT_FALSE(w.saving());
  EXPECT_TRUE(data_.routes.empty());
  EXPECT_FALSE(session_.currentUser().has_value());
  ASSERT_EQ(data_.stores.size(), 1u);  // the store was written before the failure
  const std::string storeId = data_.stores.begin()->first;

  EXPECT_TRUE(testing::awaitTask(w.finishSetup()));
  EXPECT_EQ(data_.stores.size(), 1u);
  EXPECT_EQ(data_.stores.begin()->first, storeId);
  ASSERT_EQ(data_.users.size(), 1u);
  EXPECT_EQ(data_.users.begin()->second.storeId, storeId);
  EXPECT_EQ(data_.routes, std::vector<QString>{"/home"});
}

TEST_F(SetupControllerTest, ASecondDoneWhileSavingWritesNothingMore) {
  data_.delayMs = 30;
  SetupController w(&session_, data_.actions());
  fillAll(w);
  w.next();
  EXPECT_TRUE(w.saving());
  w.next();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !data_.routes.empty(); }, 1000));
  QTest::qWait(20);
  EXPECT_EQ(data_.calls.size(), 2u);
  EXPECT_EQ(data_.routes.size(), 1u);
}

}  // namespace
}  // namespace sorvanta
