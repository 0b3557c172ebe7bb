// Journeys through the real window on real boxes in a temporary HOME: the
// start-up decisions, PIN sign-in, the sidebar per role, a cashier created
// on the staff page, logout after confirmation, and the owner's notice of
// damaged records.
//
// With SORVANTA_SHOTS_DIR set, the journey also saves screenshots of the
// sign-in page, the main layout as owner and as cashier, and the staff
// dialog, in the light and the dark theme (run under Xvfb with the xcb
// platform for faithful pictures).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>
#include <memory>

#include "app/core/app_settings_controller.h"
#include "app/app_shell.h"
#include "app/core/controller_registry.h"
#include "app/data_wiring.h"
#include "app/shell_controller.h"
#include "data/catalog_records.h"
#include "data/damage_notices.h"
#include "data/offline_db.h"
#include "data/record_id.h"
#include "data/setup_repositories.h"
#include "data/storage_service.h"
#include "store/vorn.h"
#include "app/core/hash_pin.h"
#include "staff/login_controller.h"
#include "staff/staff_controller.h"
#include "app/core/confirm_dialog_service.h"
#include "app/core/notification_center.h"
#include "app/journey/journey_fixtures.h"
#include "app/journey/journey_window.h"

namespace sorvanta::shell_journey {
namespace {

constexpr int kWaitMs = 5000;

// One application per process, on a HOME of its own with no preferences
// and no data folder.
class Harness {
 public:
  static Harness& get() {
    if (!instance_) instance_ = new Harness;
    return *instance_;
  }

  // The window goes before the process's static objects (the controller
  // registry among them), so no page is left to redraw while they go.
  static void shutdown() {
    if (!instance_) return;
    instance_->window_.forget();
    instance_->shell_.reset();
  }

  Router& router() { return shell_->router(); }
  QQuickWindow* window() { return window_.window(); }
  void start() { window_.start(); }
  bool waitForRoute(const char* route) { return window_.waitForRoute(route); }
  AppShell& shell() { return *shell_; }
  QQuickItem* find(const char* name, QObject* in = nullptr) { return window_.find(name, in); }
  QQuickItem* find(const QByteArray& name) { return window_.find(name.constData()); }
  void click(const char* name) { window_.click(name); }
  void click(const QByteArray& name) { window_.click(name.constData()); }
  void shoot(const char* name) { window_.shoot(name); }

  // Drags the content of `item` up by `dy` pixels with the mouse.
  void dragUp(QQuickItem* item, int dy) {
    const QPoint from = item->mapToScene(QPointF(item->width() / 2, item->height() * 0.85)).toPoint();
    QTest::mousePress(window(), Qt::LeftButton, {}, from);
    for (int s = 1; s <= 10; ++s) QTest::mouseMove(window(), from - QPoint(0, dy * s / 10), 10);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, from - QPoint(0, dy), 10);
    QTest::qWait(400);  // the flick settles
  }

  void typeKeys(const char* text) { window_.typeText(text); }

  void typeInto(const char* name, const char* text) {
    click(name);
    window_.typeText(text);
  }

  void pressPin(const char* pin) {
    for (const char* d = pin; *d; ++d) {
      const std::string key = std::string("key_") + *d;
      click(key.c_str());
    }
  }

  void confirmLogout() {
    // A notification floats over the bottom of the window for a while.
    ASSERT_TRUE(QTest::qWaitFor([] { return !NotificationCenter::instance().active(); }, 10000));
    click("logoutButton");
    ASSERT_TRUE(QTest::qWaitFor([] { return ConfirmDialogService::instance().open(); }, kWaitMs))
        << "the logout question";
    click("confirmAccept");
    // Input reaches the page again once the dialog has faded out.
    QObject* dialog = window()->findChild<QObject*>(QStringLiteral("confirmDialog"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->property("visible").toBool(); }, kWaitMs));
  }

 private:
  Harness()
      : home_(std::make_unique<QTemporaryDir>()),
        app_(testing::makeJourneyApp(home_->path())),
        shell_(std::make_unique<AppShell>(dataSessionLookups())),
        window_(*shell_, kWaitMs, /*settleMs=*/400) {
    QCoro::waitFor(OfflineDB::init());
  }

  static inline Harness* instance_ = nullptr;
  std::unique_ptr<QTemporaryDir> home_;
  QGuiApplication* app_;
  std::unique_ptr<AppShell> shell_;
  testing::JourneyWindow window_;
};

const ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(
    new testing::ShutdownAfterTests<&Harness::shutdown>);

std::vector<int> navIndexes() {
  auto* shell = ControllerRegistry::instance().find<ShellController>();
  return shell ? shell->navIndexes() : std::vector<int>{};
}

// The pages the features declare, by index, and those `user` may open.
ShellTable pageTable() { return buildShellTable(Harness::get().shell().features().features()); }
std::vector<int> pagesOf(const User& user) { return buildNavEntries(pageTable(), user); }

QByteArray entry(const char* labelKey) {
  return testing::navEntry(Harness::get().shell(), labelKey);
}

TEST(ShellJourney, AFreshMachineStartsTheSetupWizard) {
  Harness& h = Harness::get();
  if (h.window()) GTEST_SKIP() << "the data folder of this process is not fresh any more";
  h.start();
  EXPECT_TRUE(QTest::qWaitFor([&] { return h.find("splashPage") != nullptr; }, kWaitMs));
  EXPECT_TRUE(h.waitForRoute("/setup"));
}

TEST(ShellJourney, OwnerAndCashierSignInByRoleAndLogOut) {
  Harness& h = Harness::get();
  // A data folder holding a store and its owner (a name typed in lower case).
  QCoro::waitFor(testing::saveStoreAndOwner(QStringLiteral("olga Souza")));

  h.start();
  ASSERT_TRUE(h.waitForRoute("/login"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return h.find("pinLoginPage") != nullptr; }, kWaitMs));
  h.shoot("sign_in");

  // A PIN of nobody: the dots empty out and the error shows.
  h.pressPin("9999");
  auto* login = ControllerRegistry::instance().find<LoginController>();
  ASSERT_NE(login, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !login->error().isEmpty(); }, kWaitMs));
  EXPECT_EQ(login->pin(), "");
  EXPECT_EQ(h.router().currentRoute(), "/login");
  h.shoot("sign_in_error");

  // The owner types the PIN on the keyboard and lands on the dashboard
  // with every entry.
  h.typeKeys("1234");
  ASSERT_TRUE(h.waitForRoute("/home"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return h.find("mainLayout") != nullptr; }, kWaitMs));
  auto* shell = ControllerRegistry::instance().find<ShellController>();
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(shell->pageIndex(), kDashboardPage);
  std::vector<int> everyPage;
  for (const PageDescriptor& page : pageTable().pages) everyPage.push_back(page.index);
  EXPECT_EQ(navIndexes(), everyPage);
  EXPECT_TRUE(QTest::qWaitFor([&] { return h.find(entry("nav.settings")) != nullptr; }, kWaitMs));
  EXPECT_TRUE(QTest::qWaitFor([&] { return h.find("dashboardPage") != nullptr; }, kWaitMs));
  h.shoot("main_owner");

  // The staff page: a new cashier with the defaults.
  h.click(entry("nav.staff"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return h.find("staffPage") != nullptr; }, kWaitMs));
  auto* staff = ControllerRegistry::instance().find<StaffController>();
  ASSERT_NE(staff, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return staff->count() == 1; }, kWaitMs));
  h.click("createStaffButton");
  h.click("saveButton");  // nothing typed: the fields say why
  ASSERT_TRUE(QTest::qWaitFor([&] { return !staff->form()->nameError().isEmpty(); }, kWaitMs));
  EXPECT_FALSE(staff->form()->pinError().isEmpty());
  h.shoot("staff_dialog_errors");
  h.typeInto("nameField", "Carla Dias");
  EXPECT_TRUE(staff->form()->nameError().isEmpty()) << "typing takes the message away";
  h.typeInto("pinField", "4321");
  h.shoot("staff_dialog");
  // The body scrolls down to the last permission, the title and the
  // buttons staying where they are.
  const QVariantList entries =
      staff->form()->groups().last().toMap().value("entries").toList();
  const QByteArray lastKey = "perm_" + entries.last().toMap().value("key").toString().toLatin1();
  QQuickItem* body = h.find("staffDialogBody");
  QQuickItem* last = h.find(lastKey.constData());
  QQuickItem* save = h.find("saveButton");
  ASSERT_TRUE(body && last && save);
  auto lastShown = [&] {
    const QRectF shown = body->mapRectToScene(QRectF(0, 0, body->width(), body->height()));
    return shown.contains(last->mapRectToScene(QRectF(0, 0, last->width(), last->height())));
  };
  EXPECT_FALSE(lastShown());
  for (int i = 0; i < 20 && !lastShown(); ++i) h.dragUp(body, 300);
  EXPECT_TRUE(lastShown()) << "the last permission is reachable";
  // The buttons stay below the body, not scrolled away with it.
  EXPECT_GE(save->mapToScene(QPointF()).y(), body->mapToScene(QPointF(0, body->height())).y());
  h.shoot("staff_dialog_last_permission");
  // Enter saves.
  QTest::keyClick(h.window(), Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return staff->count() == 2; }, kWaitMs));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !staff->form()->isOpen(); }, kWaitMs));
  const User carla = staff->users().back();
  EXPECT_EQ(carla.name, "Carla Dias");
  EXPECT_EQ(carla.pincode, hashPin(QStringLiteral("4321")));
  EXPECT_EQ(carla.role, UserRole::cashier);
  EXPECT_EQ(carla.permissions.size(), 9u);
  h.shoot("staff_page");
  // On a narrow window the new cashier's row actions keep clear of the
  // status chip, and the role's chip stays in its column.
  {
    const QSize was = h.window()->size();
    h.window()->showNormal();  // the shell fits the window to the small offscreen screen
    h.window()->resize(1024, 700);
    QQuickItem* row = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (row = h.find("staffRow_1")) != nullptr; }, kWaitMs));
    QQuickItem* chip = h.find("statusBadge", row);
    QQuickItem* pencil = h.find("editButton", row);
    ASSERT_TRUE(chip && pencil);
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.window()->width() == 1024; }, kWaitMs));
    ASSERT_TRUE(pencil->isVisible());
    QTest::qWait(100);  // the rows take the new width
    EXPECT_GE(pencil->mapToScene(QPointF(0, 0)).x(),
              chip->mapToScene(QPointF(chip->width(), 0)).x());
    QQuickItem* role = h.find("roleChip", row);  // its column holds it whole
    ASSERT_NE(role, nullptr);
    EXPECT_LE(role->width(), role->parentItem()->width());
    h.shoot("staff_page_1024");
    h.window()->resize(was);
  }

  // Logout after confirmation.
  h.confirmLogout();
  ASSERT_TRUE(h.waitForRoute("/login"));
  EXPECT_EQ(ControllerRegistry::instance().find<ShellController>(), nullptr)
      << "the main layout's controllers went with it";

  // The cashier lands on the point of sale with only the cashier's entries.
  h.pressPin("4321");
  if (!h.waitForRoute("/home")) {
    auto* login = ControllerRegistry::instance().find<LoginController>();
    FAIL() << (login ? (login->pin() + "|" + login->error()).toStdString() : "no login");
  }
  shell = ControllerRegistry::instance().find<ShellController>();
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(shell->pageIndex(), kPosPage);
  EXPECT_EQ(navIndexes(), pagesOf(carla));
  EXPECT_TRUE(QTest::qWaitFor([&] { return h.find(entry("nav.pos")) != nullptr; }, kWaitMs));
  EXPECT_EQ(h.find(entry("nav.dashboard")), nullptr);
  h.shoot("main_cashier");

  h.confirmLogout();
  EXPECT_TRUE(h.waitForRoute("/login"));
}

// Damaged records found in a box (here when the box opens) are told to the
// owner at the next sign-in, with the box, the count and the file that
// keeps them; a cashier's sign-in shows nothing, and once the owner has
// read the notice it does not come back.
TEST(ShellJourney, TheOwnerIsToldOfDamagedRecordsAtSignIn) {
  Harness& h = Harness::get();
  const testing::StoreAndOwner shop = QCoro::waitFor(testing::saveStoreAndOwner());
  User cashier;
  cashier.id = generateId();
  cashier.storeId = shop.store.id;
  cashier.name = "Carla Dias";
  cashier.pincode = hashPin(QStringLiteral("4321"));
  cashier.role = UserRole::cashier;
  cashier.isActive = true;
  cashier.createdAt = now();
  QCoro::waitFor(saveUser(cashier));

  // Five customers, then a byte of the third one's length field damaged
  // while the boxes are closed: the next open sets that record aside.
  auto customers = OfflineDB::box("customers");
  std::vector<int64_t> offsets;
  for (int i = 0; i < 5; ++i) {
    const std::string id = generateId();
    customers->put(id, Customer{.id = id,
                                .storeId = shop.store.id,
                                .name = "Customer " + std::to_string(i),
                                .createdAt = now()}
                           .toJson());
    offsets.push_back(customers->frameOf(id)->offset);
  }
  vorn::Vorn::instance().close();
  const QString boxFile = StorageService::databaseDir() + "/customers.vorn";
  {
    QFile file(boxFile);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(offsets[2] + 2));
    ASSERT_EQ(file.write("\x7f", 1), 1);
  }
  QFile::remove(StorageService::databaseDir() + "/customers.keys");
  EXPECT_EQ(OfflineDB::box("customers")->length(), 4u);
  const std::vector<DamageNotice> notices = DamageNotices::pending();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].box, "customers");
  EXPECT_EQ(notices[0].records, 1);
  EXPECT_TRUE(QString::fromStdString(notices[0].where).startsWith(boxFile + ".damaged-"));
  EXPECT_TRUE(QFile::exists(QString::fromStdString(notices[0].where)));

  h.start();
  ASSERT_TRUE(h.waitForRoute("/login"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return h.find("pinLoginPage") != nullptr; }, kWaitMs));
  // The cashier sees nothing of it.
  h.pressPin("4321");
  ASSERT_TRUE(h.waitForRoute("/home"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return h.find("mainLayout") != nullptr; }, kWaitMs));
  QTest::qWait(500);
  QQuickItem* message = h.find("damageNoticeMessage");
  EXPECT_TRUE(!message || !message->isVisible());
  h.confirmLogout();
  ASSERT_TRUE(h.waitForRoute("/login"));

  // The owner reads it, in both languages and both themes.
  h.pressPin("1234");
  ASSERT_TRUE(h.waitForRoute("/home"));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        QQuickItem* shown = h.find("damageNoticeMessage");
        return shown && shown->isVisible();
      },
      kWaitMs));
  message = h.find("damageNoticeMessage");
  const QString text = message->property("text").toString();
  EXPECT_TRUE(text.contains(QStringLiteral("\"customers\""))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral(" 1 "))) << text.toStdString();
  EXPECT_TRUE(text.contains(QString::fromStdString(notices[0].where))) << text.toStdString();
  const QSize was = h.window()->size();
  h.window()->showNormal();
  for (const QSize size : {QSize(1366, 768), QSize(1024, 700)}) {
    h.window()->resize(size);
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.window()->size() == size; }, kWaitMs));
    for (const char* language : {"pt", "en"}) {
      h.shell().settings().setLocale(QString::fromLatin1(language));
      QTest::qWait(200);
      h.shoot(QStringLiteral("damage_notice_%1_%2x%3")
                  .arg(QLatin1String(language))
                  .arg(size.width())
                  .arg(size.height())
                  .toUtf8()
                  .constData());
    }
  }
  h.window()->resize(was);
  h.shell().settings().setLocale(QStringLiteral("pt"));
  h.click("damageNoticeOk");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !h.find("damageNoticeMessage")->isVisible(); }, kWaitMs));
  EXPECT_TRUE(DamageNotices::pending().empty());
  EXPECT_FALSE(QFile::exists(StorageService::rootDir() + "/damage_notices.json"));

  // Read once, it does not come back.
  h.confirmLogout();
  h.pressPin("1234");
  ASSERT_TRUE(h.waitForRoute("/home"));
  QTest::qWait(500);
  message = h.find("damageNoticeMessage");
  EXPECT_TRUE(!message || !message->isVisible());
}

}  // namespace
}  // namespace sorvanta::shell_journey
