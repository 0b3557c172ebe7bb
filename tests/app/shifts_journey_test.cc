// Journeys of the shift screens through the real window, on real boxes in
// a temporary HOME: a store with its owner, a cashier who may close shifts
// and a network printer (a TCP listener of the test) marked default. Each
// journey runs in a process of its own.
//
// With SORVANTA_SHOTS_DIR set, the journeys save screenshots of the shifts
// page, each shift dialog and the shift details, in the light and the dark
// theme (run under Xvfb with the xcb platform for faithful pictures).
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>
#include <memory>

#include "app/app_shell.h"
#include "app/core/confirm_dialog_service.h"
#include "app/core/controller_registry.h"
#include "app/core/hash_pin.h"
#include "app/core/notification_center.h"
#include "app/core/shared_dialogs.h"
#include "app/data_wiring.h"
#include "app/journey/journey_window.h"
#include "app/shell_controller.h"
#include "data/offline_db.h"
#include "data/record_id.h"
#include "data/setup_repositories.h"
#include "printing/raw_sink.h"
#include "shifts/shift_controller.h"
#include "staff/permissions.h"

namespace sorvanta {
namespace {

constexpr int kWaitMs = 5000;

// One application per process, on a HOME of its own holding the fixture.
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

  AppShell& shell() { return *shell_; }
  testing::JourneyWindow& window() { return window_; }
  testing::RawSink& printer() { return *printer_; }
  const Printer& printerRecord() const { return printerRecord_; }
  QQuickItem* find(const char* name) { return window_.find(name); }
  void click(const char* name) { window_.click(name); }
  void shoot(const char* name) { window_.shoot(name); }

  // Waits until an item of that name is on screen (or, with `shown`
  // false, until none is).
  bool waitShown(const char* name, bool shown = true) {
    return QTest::qWaitFor(
        [&] {
          QQuickItem* item = find(name);
          return (item && item->isVisible()) == shown;
        },
        kWaitMs);
  }

  // Signs in with `pin` from wherever the window is.
  void signIn(const char* pin) {
    if (shell_->router().currentRoute() != QLatin1String("/login")) window_.start();
    ASSERT_TRUE(window_.waitForRoute("/login"));
    ASSERT_TRUE(waitShown("pinLoginPage"));
    for (const char* d = pin; *d; ++d) {
      const std::string key = std::string("key_") + *d;
      click(key.c_str());
    }
    ASSERT_TRUE(window_.waitForRoute("/home"));
    ASSERT_TRUE(waitShown("mainLayout"));
  }

  void logOut() {
    // A notification floats over the bottom of the window for a while.
    ASSERT_TRUE(QTest::qWaitFor([] { return !NotificationCenter::instance().active(); }, 10000));
    click("logoutButton");
    ASSERT_TRUE(QTest::qWaitFor([] { return ConfirmDialogService::instance().open(); }, kWaitMs));
    click("confirmAccept");
    ASSERT_TRUE(window_.waitForRoute("/login"));
  }

 private:
  Harness()
      : home_(std::make_unique<QTemporaryDir>()),
        app_(makeApp(home_->path())),
        shell_(std::make_unique<AppShell>(dataSessionLookups())),
        window_(*shell_, kWaitMs, /*settleMs=*/400),
        printer_(std::make_unique<testing::RawSink>()) {
    QCoro::waitFor(OfflineDB::init());
    QCoro::waitFor(saveFixture());
  }

  static QGuiApplication* makeApp(const QString& home) {
    testing::useJourneyHome(home);
    static int argc = 1;
    static char name[] = "shifts_journey_test";
    static char* argv[] = {name, nullptr};
    auto* app = new QGuiApplication(argc, argv);
    prepareApplication(*app);
    return app;
  }

  // A store in reais, its owner (PIN 1234), a cashier who may also close
  // shifts (PIN 4321) and the default printer on the test's listener.
  QCoro::Task<void> saveFixture() {
    Store store;
    store.id = generateId();
    store.ownerId = generateId();
    store.name = "Padaria Central";
    store.countryCode = "BR";
    store.currencyCode = "BRL";
    store.currencySymbol = "R$";
    store.createdAt = now();
    co_await StoreRepository::save(store);

    User owner;
    owner.id = store.ownerId;
    owner.storeId = store.id;
    owner.name = "Olga Souza";
    owner.pincode = hashPin(QStringLiteral("1234"));
    owner.role = UserRole::owner;
    owner.createdAt = now();
    co_await saveUser(owner);

    User cashier;
    cashier.id = generateId();
    cashier.storeId = store.id;
    cashier.name = "Carla Dias";
    cashier.pincode = hashPin(QStringLiteral("4321"));
    cashier.role = UserRole::cashier;
    cashier.permissions = defaultPermissionsFor(UserRole::cashier);
    cashier.permissions.push_back("shifts.close");
    cashier.createdAt = now();
    co_await saveUser(cashier);

    printerRecord_.id = generateId();
    printerRecord_.storeId = store.id;
    printerRecord_.name = "Balcão";
    printerRecord_.protocol = PrinterProtocol::ethernet;
    printerRecord_.paperSize = PaperSize::mm80;
    printerRecord_.address = "127.0.0.1";
    printerRecord_.port = printer_->port();
    printerRecord_.isDefault = true;
    printerRecord_.createdAt = now();
    co_await PrinterRepository::save(printerRecord_);
  }

  static inline Harness* instance_ = nullptr;
  std::unique_ptr<QTemporaryDir> home_;
  QGuiApplication* app_;
  std::unique_ptr<AppShell> shell_;
  testing::JourneyWindow window_;
  std::unique_ptr<testing::RawSink> printer_;
  Printer printerRecord_;
};

class JourneyEnvironment : public ::testing::Environment {
 public:
  void TearDown() override { Harness::shutdown(); }
};
const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new JourneyEnvironment);

// A page of another feature opens the open-shift dialog by its name, as
// the point of sale does; the dialog goes once closed and opens again.
TEST(ShiftsJourney, AnotherPageOpensTheOpenShiftDialogByName) {
  Harness& h = Harness::get();
  h.signIn("4321");
  auto* shifts = ControllerRegistry::instance().find<ShiftController>();
  ASSERT_NE(shifts, nullptr);

  SharedDialogs::instance().open("openShift");
  ASSERT_TRUE(h.waitShown("openShiftDialogTitle"));
  EXPECT_TRUE(shifts->openShiftForm()->isOpen());
  EXPECT_EQ(shifts->openShiftForm()->amount(), "0");
  // "Terminal 1" is made for a store without terminals, and offered.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return shifts->openShiftForm()->terminalsModel()->count() == 1; }, kWaitMs));
  h.shoot("open_shift_dialog_by_name");
  SharedDialogs::instance().open("openShift");  // open already: nothing more
  h.click("openShiftDialogCross");
  ASSERT_TRUE(h.waitShown("openShiftDialogTitle", false));
  EXPECT_TRUE(QTest::qWaitFor([&] { return h.find("openShiftDialogTitle") == nullptr; }, kWaitMs))
      << "the closed dialog is destroyed";
  EXPECT_FALSE(shifts->openShiftForm()->isOpen());
  EXPECT_FALSE(h.shell().session().currentShift().has_value());

  SharedDialogs::instance().open("openShift");
  ASSERT_TRUE(h.waitShown("openShiftDialogTitle"));
  h.click("openShiftDialogCancel");
  ASSERT_TRUE(h.waitShown("openShiftDialogTitle", false));
  h.logOut();
}

}  // namespace
}  // namespace sorvanta
