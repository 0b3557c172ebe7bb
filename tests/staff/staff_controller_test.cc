// The staff list, its dialog's rules, and the keys checked where each
// operation runs.
#include "staff/staff_controller.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

#include "app/qt_app.h"
#include "app/core/ui_text.h"
#include "data/await_task.h"
#include "app/core/hash_pin.h"
#include "app/core/session_controller.h"
#include "staff/staff_form.h"
#include "app/core/confirm_dialog_service.h"
#include "app/core/notification_center.h"

namespace sorvanta {
namespace {

using testing::awaitTask;

// The keys the staff dialog offers here: the staff feature's and some of a
// counter's, the counter's first.
const PermissionVocabulary& vocabulary() {
  const UserRole admin = UserRole::admin, manager = UserRole::manager,
                 cashier = UserRole::cashier;
  static const PermissionVocabulary keys({
      {2,
       "permission.group_staff",
       {{"staff.view", "permission.staff_view", {admin, manager}},
        {"staff.create", "permission.staff_create", {admin}},
        {"staff.update", "permission.staff_update", {admin}},
        {"staff.delete", "permission.staff_delete", {}}}},
      {1,
       "permission.group_sales",
       {{"sales.view", "permission.sale_view", {admin, manager, cashier}},
        {"sales.create", "permission.sale_create", {admin, manager, cashier}},
        {"sales.export", "permission.sale_export", {admin, manager}}}},
  });
  return keys;
}

std::vector<std::string> defaultPermissionsFor(UserRole role) {
  return vocabulary().defaultsFor(role);
}

// The box "users" in memory.
struct FakeUsers {
  std::vector<User> users;
  bool failSave = false;
  bool failPinCheck = false;
  int saves = 0;
};

StaffRecords recordsOver(FakeUsers* db) {
  StaffRecords r;
  // A copy: QCoro moves from a non-const lvalue given to co_return.
  r.fetchUsers = [db]() -> QCoro::Task<std::vector<User>> {
    co_return std::vector<User>(db->users);
  };
  r.saveUser = [db](User u) -> QCoro::Task<void> {
    if (db->failSave) throw std::runtime_error("disk full");
    ++db->saves;
    for (User& held : db->users) {
      if (held.id == u.id) {
        held = u;
        co_return;
      }
    }
    db->users.push_back(u);
  };
  r.deleteUser = [db](std::string id) -> QCoro::Task<void> {
    std::erase_if(db->users, [&](const User& u) { return u.id == id; });
    co_return;
  };
  r.isPinAvailable = [db](std::string hash,
                          std::optional<std::string> id) -> QCoro::Task<bool> {
    if (db->failPinCheck) throw std::runtime_error("server down");
    for (const User& u : db->users) {
      if (u.isActive && u.pincode == hash) co_return id && *id == u.id;
    }
    co_return true;
  };
  return r;
}

User stored(const char* id, const char* name, UserRole role, const char* pin,
            bool active = true) {
  User u;
  u.id = id;
  u.storeId = "store-1";
  u.name = name;
  u.role = role;
  u.pincode = hashPin(QString::fromLatin1(pin));
  u.isActive = active;
  u.permissions = defaultPermissionsFor(role);
  return u;
}

class StaffTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::qtApp();
    auto& center = NotificationCenter::instance();
    center.setTiming(0, 0);
    QObject::connect(&center, &NotificationCenter::changed, &context_, [this, &center] {
      if (center.showing() && (!wasShowing_ || center.message() != shown_.back())) {
        shown_.push_back(center.message());
      }
      wasShowing_ = center.showing();
    });
    db_.users = {stored("owner", "Olga", UserRole::owner, "1111"),
                 stored("mgr", "Mia", UserRole::manager, "2222"),
                 stored("old", "Otto", UserRole::cashier, "3333", /*active=*/false)};
    session_.setStore(Store{.id = "store-1", .name = "Shop"});
    signIn(db_.users[0]);
    staff_ = std::make_unique<StaffController>(&session_, recordsOver(&db_), PageFeedback::app(),
                                               vocabulary());
    // Every change of the rows, from the first load on, keeps the model sound.
    tester_ = std::make_unique<QAbstractItemModelTester>(
        staff_->rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    staff_->onStart();
  }

  void signIn(User u) { session_.setCurrentUser(std::move(u)); }
  StaffForm& form() { return *staff_->form(); }
  const User* find(const std::string& id) {
    for (const User& u : db_.users) {
      if (u.id == id) return &u;
    }
    return nullptr;
  }
  // The newest notification's message, once the snackbar queue has shown
  // every waiting bar.
  QString lastMessage() {
    auto& center = NotificationCenter::instance();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !center.active(); }, 2000));
    return shown_.empty() ? QString() : shown_.back();
  }

  QObject context_;
  std::vector<QString> shown_;
  bool wasShowing_ = false;
  FakeUsers db_;
  SessionController session_;
  std::unique_ptr<StaffController> staff_;
  std::unique_ptr<QAbstractItemModelTester> tester_;
};

TEST_F(StaffTest, LoadsEveryMemberInKeyOrder) {
  ASSERT_EQ(staff_->count(), 3);
  EXPECT_EQ(staff_->rows()->count(), 3);
  EXPECT_EQ(staff_->rows()->value(0, "initial").toString(), "O");
  EXPECT_TRUE(staff_->rows()->value(0, "isOwner").toBool());
  EXPECT_EQ(staff_->rows()->value(2, "name").toString(), "Otto");
  EXPECT_FALSE(staff_->loading());
}

TEST_F(StaffTest, FormRules) {
  struct Case {
    const char* what;
    bool editing;
    const char* name;
    const char* pin;
    const char* nameError;  // translation keys, "" for none
    const char* pinError;
  };
  const Case cases[] = {
      {"all good", false, "Rita", "4444", "", ""},
      {"blank name", false, "   ", "4444", "staff.validation.name_required", ""},
      {"no PIN when creating", false, "Rita", "", "", "staff.validation.pin_required"},
      {"three digits", false, "Rita", "444", "", "staff.validation.pin_length"},
      {"three digits when editing", true, "Rita", "444", "", "staff.validation.pin_length"},
      {"no PIN when editing keeps it", true, "Rita", "", "", ""},
      {"letters are dropped", false, "Rita", "12ab", "", "staff.validation.pin_length"},
  };
  for (const Case& c : cases) {
    form().openFor(c.editing ? std::optional<User>(db_.users[1]) : std::nullopt);
    form().setName(c.name);
    form().setPin(c.pin);
    EXPECT_EQ(form().validate(), !*c.nameError && !*c.pinError) << c.what;
    EXPECT_EQ(form().nameError(), *c.nameError ? uiText(c.nameError) : QString()) << c.what;
    EXPECT_EQ(form().pinError(), *c.pinError ? uiText(c.pinError) : QString()) << c.what;
  }
  form().setPin("123456");
  EXPECT_EQ(form().pin(), "1234") << "at most four digits";

  // A failed submit asks for the first field in error; editing a field
  // takes its message away.
  form().openFor(std::nullopt);
  QSignalSpy invalid(&form(), &StaffForm::invalid);
  EXPECT_FALSE(awaitTask(form().submit()));
  EXPECT_EQ(invalid.count(), 1);
  EXPECT_FALSE(form().nameError().isEmpty());
  form().setName("R");
  EXPECT_TRUE(form().nameError().isEmpty());
  EXPECT_FALSE(form().pinError().isEmpty());
  form().setPin("1");
  EXPECT_TRUE(form().pinError().isEmpty());
}

TEST_F(StaffTest, CreatingWithTheDefaultsGivesAnActiveCashier) {
  form().openFor(std::nullopt);
  EXPECT_FALSE(form().editing());
  form().setName("  Rita ");
  form().setEmail("   ");
  form().setPin("4444");
  ASSERT_TRUE(awaitTask(form().submit()));
  EXPECT_FALSE(form().isOpen());
  ASSERT_EQ(staff_->count(), 4);
  const User& rita = staff_->users().back();
  EXPECT_EQ(rita.name, "Rita");
  EXPECT_EQ(rita.email, std::nullopt);
  EXPECT_EQ(rita.role, UserRole::cashier);
  EXPECT_EQ(rita.permissions, defaultPermissionsFor(UserRole::cashier));
  EXPECT_EQ(rita.pincode, hashPin("4444"));
  EXPECT_EQ(rita.storeId, "store-1");
  EXPECT_EQ(rita.id.size(), 24u);
  EXPECT_TRUE(rita.isActive);
  EXPECT_EQ(lastMessage(), uiText("staff.created.success"));
}

TEST_F(StaffTest, ARoleChipReplacesHandTickedKeys) {
  form().openFor(std::nullopt);
  form().setPermission("settings.management", true);
  form().setPermission("sales.view", false);
  EXPECT_EQ(form().permissions(),
            (std::vector<std::string>{"sales.create", "settings.management"}));
  form().onRoleSelected(static_cast<int>(UserRole::manager));
  EXPECT_EQ(form().permissions(), defaultPermissionsFor(UserRole::manager));
  form().onRoleSelected(static_cast<int>(UserRole::owner));  // not offered
  EXPECT_EQ(form().role(), UserRole::manager);
  form().selectAll();
  EXPECT_EQ(form().permissions(), vocabulary().allKeys());
  EXPECT_EQ(form().permissions().front(), "sales.view") << "the groups by order";
  form().deselectAll();
  EXPECT_TRUE(form().permissions().empty());
}

TEST_F(StaffTest, APinInUseKeepsTheDialogOpenAndSavesNothing) {
  form().openFor(std::nullopt);
  form().setName("Rita");
  form().setPin("2222");  // Mia's, active
  EXPECT_FALSE(awaitTask(form().submit()));
  EXPECT_TRUE(form().isOpen());
  EXPECT_FALSE(form().saving());
  EXPECT_EQ(form().pin(), "2222");
  EXPECT_EQ(db_.saves, 0);
  EXPECT_EQ(lastMessage(), uiText("staff.validation.pin_exists"));

  form().setPin("3333");  // held by an inactive member: free
  EXPECT_TRUE(awaitTask(form().submit()));

  db_.failPinCheck = true;
  form().openFor(std::nullopt);
  form().setName("Sam");
  form().setPin("5555");
  EXPECT_FALSE(awaitTask(form().submit()));
  EXPECT_TRUE(form().isOpen());
  EXPECT_FALSE(form().saving());
}

TEST_F(StaffTest, EditingKeepsTheDigestOrAcceptsTheOwnPin) {
  const User before = db_.users[1];
  form().openFor(before);
  EXPECT_EQ(form().pin(), "");
  form().setName("Mia Lopes");
  ASSERT_TRUE(awaitTask(form().submit()));
  const User* mia = find("mgr");
  EXPECT_EQ(mia->name, "Mia Lopes");
  EXPECT_EQ(mia->pincode, before.pincode);
  EXPECT_EQ(mia->createdAt, before.createdAt);
  EXPECT_EQ(staff_->count(), 3);

  form().openFor(*mia);
  form().setPin("2222");  // her own PIN again
  EXPECT_TRUE(awaitTask(form().submit()));
  EXPECT_EQ(lastMessage(), uiText("staff.updated.success"));
}

TEST_F(StaffTest, AFailedSaveClosesTheDialogAndReportsIt) {
  db_.failSave = true;
  form().openFor(std::nullopt);
  form().setName("Rita");
  form().setPin("4444");
  EXPECT_FALSE(awaitTask(form().submit()));
  EXPECT_FALSE(form().isOpen());
  EXPECT_EQ(staff_->count(), 3);
  EXPECT_EQ(lastMessage(), uiText("common.error_occurred"));
}

TEST_F(StaffTest, KeysAreCheckedWhereTheOperationRuns) {
  // A manager with the defaults: staff.view only.
  signIn(db_.users[1]);
  User mia = db_.users[1];
  awaitTask(staff_->toggleActive(db_.users[2]));
  awaitTask(staff_->deleteStaff("old"));
  EXPECT_FALSE(awaitTask(staff_->saveStaff(std::nullopt, "X", std::nullopt, hashPin("9999"),
                                           UserRole::cashier, {})));
  EXPECT_EQ(db_.saves, 0);
  EXPECT_EQ(db_.users.size(), 3u);
  EXPECT_FALSE(find("old")->isActive);

  // Granted "staff.delete" in the dialog: deleting works, nothing else.
  mia.permissions.push_back("staff.delete");
  signIn(mia);
  awaitTask(staff_->deleteStaff("old"));
  EXPECT_EQ(find("old"), nullptr);
  EXPECT_EQ(staff_->count(), 2);
}

TEST_F(StaffTest, TheOwnerIsNeverChangedHere) {
  const User owner = db_.users[0];
  awaitTask(staff_->toggleActive(owner));
  awaitTask(staff_->deleteStaff("owner"));
  EXPECT_FALSE(awaitTask(staff_->saveStaff(owner, "Eve", std::nullopt, owner.pincode,
                                           UserRole::cashier, {})));
  EXPECT_FALSE(awaitTask(staff_->saveStaff(std::nullopt, "Eve", std::nullopt, hashPin("7777"),
                                           UserRole::owner, {})));
  EXPECT_EQ(db_.saves, 0);
  EXPECT_TRUE(find("owner")->isActive);
}

TEST_F(StaffTest, ToggleActiveKeepsEverythingElse) {
  const User before = db_.users[2];
  awaitTask(staff_->toggleActive(before));
  const User* after = find("old");
  EXPECT_TRUE(after->isActive);
  EXPECT_EQ(after->pincode, before.pincode);
  EXPECT_EQ(after->permissions, before.permissions);
  EXPECT_TRUE(staff_->rows()->value(2, "isActive").toBool());
}

TEST_F(StaffTest, DeleteAsksFirst) {
  ConfirmDialogService& dialog = ConfirmDialogService::instance();
  auto asking = staff_->confirmDelete(db_.users[1]);
  ASSERT_TRUE(dialog.open());
  dialog.cancel(dialog.requestId());
  awaitTask(std::move(asking));
  EXPECT_EQ(staff_->count(), 3);

  asking = staff_->confirmDelete(db_.users[1]);
  dialog.confirm(dialog.requestId());
  awaitTask(std::move(asking));
  EXPECT_EQ(find("mgr"), nullptr);
  EXPECT_EQ(staff_->count(), 2);
}

TEST_F(StaffTest, ClosingTheControllerClosesTheDialog) {
  form().openFor(std::nullopt);
  form().setPin("12");
  staff_->onStop();
  EXPECT_FALSE(form().isOpen());
  EXPECT_EQ(form().pin(), "");
}

}  // namespace
}  // namespace sorvanta
