// Journeys through the real window on real boxes in a temporary HOME: the
// owner opens the settings page and works through its tabs (discount
// presets, payment methods, terminals, printers) with their dialogs, the
// keyboard (Enter saves, Escape cancels), the payment methods' drag, the
// printer form's device picker on a print queue of a private print server
// (the Bluetooth scan beside it on this PC's own adapter, or none), test
// prints to a printer served by a TCP listener in the test, and one to a
// Bluetooth printer that cannot be reached.
//
// With SORVANTA_SHOTS_DIR set, the journey saves screenshots of every tab
// and dialog in the light and the dark theme at 1366 x 768, and of the
// printers tab at 1024 x 700 (run under Xvfb with the xcb platform for
// faithful pictures).
#include <gtest/gtest.h>

#include <QBluetoothLocalDevice>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>
#include <algorithm>
#include <memory>

#include "app/app_shell.h"
#include "app/core/confirm_dialog_service.h"
#include "app/core/controller_registry.h"
#include "app/core/hash_pin.h"
#include "app/core/notification_center.h"
#include "app/core/session_controller.h"
#include "app/core/ui_text.h"
#include "app/data_wiring.h"
#include "app/journey/journey_fixtures.h"
#include "app/journey/journey_driver.h"
#include "app/journey/journey_window.h"
#include "data/await_task.h"
#include "data/clock.h"
#include "data/offline_db.h"
#include "data/record_id.h"
#include "data/setup_repositories.h"
#include "printing/printers_controller.h"
#include "printing/private_cupsd.h"
#include "printing/raw_sink.h"
#include "printing/receipt_context.h"
#include "printing/receipt_layouts.h"
#include "settings/discounts_controller.h"
#include "settings/payment_methods_controller.h"
#include "settings/pos_devices_controller.h"
#include "settings/settings_controller.h"

namespace sorvanta::settings_journey {
namespace {

using testing::awaitTask;
using Driver = testing::JourneyDriver;

constexpr int kWaitMs = 5000;

// One application per process, on a HOME of its own, with a private print
// server that the application's print queues come from.
class Harness {
 public:
  static Harness& get() {
    if (!instance_) instance_ = new Harness;
    return *instance_;
  }
  static void shutdown() {
    if (!instance_) return;
    instance_->window_.forget();
    instance_->shell_.reset();
    instance_->cupsd_.stop();
  }

  testing::JourneyWindow& window() { return window_; }
  testing::PrivateCupsd& cupsd() { return cupsd_; }
  QString cupsError() const { return cupsError_; }
  // The messages of the bars shown so far, in order.
  QStringList& messages() { return bars_.all(); }
  testing::BarMessages& bars() { return bars_; }

 private:
  Harness()
      : home_(std::make_unique<QTemporaryDir>()),
        app_(testing::makeJourneyApp(home_->path())),
        cupsStarted_(startCupsd()),
        shell_(std::make_unique<AppShell>(dataSessionLookups())),
        window_(*shell_, kWaitMs, /*settleMs=*/450),
        bars_(app_) {
    QCoro::waitFor(OfflineDB::init());
  }

  // The application's spooler asks the user's configured server, which
  // libcups reads from CUPS_SERVER before its first call.
  bool startCupsd() {
    if (!cupsd_.start()) {
      cupsError_ = cupsd_.error();
      return false;
    }
    qputenv("CUPS_SERVER", cupsd_.socketPath().toLocal8Bit());
    return true;
  }

  static inline Harness* instance_ = nullptr;
  std::unique_ptr<QTemporaryDir> home_;
  QGuiApplication* app_;
  testing::PrivateCupsd cupsd_;
  QString cupsError_;
  bool cupsStarted_;
  std::unique_ptr<AppShell> shell_;
  testing::JourneyWindow window_;
  testing::BarMessages bars_;
};

const ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(
    new testing::ShutdownAfterTests<&Harness::shutdown>);

template <class T>
T& registered() {
  T* found = ControllerRegistry::instance().find<T>();
  EXPECT_NE(found, nullptr);
  return *found;
}

// A data folder holding a store and its owner (PIN 1234).
void storeAndOwner() { QCoro::waitFor(testing::saveStoreAndOwner()); }

// Signs the owner in and opens the settings page on its first tab.
void openSettings(testing::JourneyWindow& w, Driver& d, QSize size) {
  w.start();
  ASSERT_TRUE(w.waitForRoute("/login"));
  // The shell fits the window to the screen, which is small offscreen.
  w.window()->showNormal();
  w.window()->resize(size);
  for (const char* key : {"key_1", "key_2", "key_3", "key_4"}) d.click(key);
  ASSERT_TRUE(w.waitForRoute("/home"));
  d.click(testing::navEntry(w.shell(), "nav.settings").constData());
  ASSERT_NE(d.waitFor("settingsPage"), nullptr);
  ASSERT_NE(d.waitFor("generalSettingsTab"), nullptr);
  d.selectTab(1);
  ASSERT_NE(d.waitFor("discountsTab"), nullptr);
}

std::vector<std::string> storedMethodOrder() {
  std::vector<PaymentMethod> stored = awaitTask(PaymentMethodRepository::getAll());
  std::stable_sort(stored.begin(), stored.end(), comparePaymentMethods);
  std::vector<std::string> names;
  for (const PaymentMethod& m : stored) names.push_back(m.name);
  return names;
}

// Waits for a bar with that text key (shown now or earlier in the run).
bool notified(const char* key) { return Harness::get().bars().waitFor(key, kWaitMs); }

// Waits until the bar with that text key is on screen.
bool onScreen(const char* key) {
  return QTest::qWaitFor(
      [&] {
        NotificationCenter& n = NotificationCenter::instance();
        return n.showing() && n.message() == uiText(QString::fromLatin1(key));
      },
      4 * kWaitMs);
}

TEST(SettingsJourney, OwnerConfiguresTheCounterFromTheSettingsTabs) {
  testing::QmlErrorWatch qmlErrors;
  Harness& h = Harness::get();
  ASSERT_TRUE(h.cupsError().isEmpty()) << h.cupsError().toStdString();
  storeAndOwner();
  testing::JourneyWindow& w = h.window();
  Driver d(w, kWaitMs);
  openSettings(w, d, QSize(1366, 768));
  SettingsController& settings = registered<SettingsController>();
  EXPECT_EQ(settings.tabCount(), 7) << "General, four lists, backup, Network";

  // Discount presets: none yet.
  DiscountsController& discounts = registered<DiscountsController>();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !discounts.loading(); }, kWaitMs));
  d.shoot("1366_discounts_empty");

  // Save with nothing typed: the fields say why and nothing is stored.
  d.clickSettled("createDiscountButton");
  ASSERT_TRUE(d.dialogOpen("discountFormDialog"));
  d.click("saveButton");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !discounts.form()->name()->error().isEmpty(); }, kWaitMs));
  EXPECT_FALSE(discounts.form()->value()->error().isEmpty());
  d.shoot("1366_discount_dialog_errors");

  // Enter saves.
  d.click("nameField");
  d.type("Promo");
  d.click("valueField");
  d.type("12.5");
  d.key(Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return discounts.presets().size() == 1; }, kWaitMs));
  EXPECT_TRUE(d.dialogClosed("discountFormDialog"));
  EXPECT_EQ(discounts.presets()[0].name, "Promo");
  EXPECT_EQ(discounts.presets()[0].value, 12.5);
  EXPECT_EQ(discounts.presets()[0].type, DiscountType::percentage);

  // A fixed amount shows the currency symbol before the number.
  d.clickSettled("createDiscountButton");
  ASSERT_TRUE(d.dialogOpen("discountFormDialog"));
  d.type("Staff");
  d.click("typeChip_0");
  d.click("valueField");
  d.type("5");
  QQuickItem* prefix = d.waitFor("valuePrefix");
  ASSERT_NE(prefix, nullptr);
  EXPECT_EQ(prefix->property("text").toString(), QStringLiteral("R$ "));
  d.shoot("1366_discount_dialog");
  d.click("saveButton");
  ASSERT_TRUE(QTest::qWaitFor([&] { return discounts.presets().size() == 2; }, kWaitMs));

  // Escape cancels: typed text is dropped, nothing stored.
  d.clickSettled("createDiscountButton");
  ASSERT_TRUE(d.dialogOpen("discountFormDialog"));
  d.type("Dropped");
  d.key(Qt::Key_Escape);
  EXPECT_TRUE(d.dialogClosed("discountFormDialog"));
  EXPECT_FALSE(discounts.form()->isOpen());
  EXPECT_EQ(awaitTask(DiscountRepository::getAll()).size(), 2u);
  QQuickItem* card = d.waitFor("discountCard_0");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(d.find("cardValue", card)->property("text").toString(), QStringLiteral("13%"));

  // A percentage above 100 is refused in the dialog; exactly 100 is taken.
  d.clickSettled("createDiscountButton");
  ASSERT_TRUE(d.dialogOpen("discountFormDialog"));
  d.type("Tudo");
  d.click("valueField");
  d.type("100.5");
  d.click("saveButton");
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return discounts.form()->value()->error() == uiText(QStringLiteral("discount.validation.percentage_max"));
      },
      kWaitMs));
  EXPECT_TRUE(discounts.form()->isOpen());
  d.shoot("1366_discount_dialog_percentage_max");
  d.retype("valueField", "100");
  d.key(Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return discounts.presets().size() == 3; }, kWaitMs));
  EXPECT_TRUE(d.dialogClosed("discountFormDialog"));
  std::vector<Discount> stored = awaitTask(DiscountRepository::getAll());
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(std::count_if(stored.begin(), stored.end(),
                          [](const Discount& p) {
                            return p.name == "Tudo" && p.value == 100 &&
                                   p.type == DiscountType::percentage;
                          }),
            1);
  d.waitForNoBar();
  d.shoot("1366_discounts");

  // Payment methods: the built-in cash method, then three of ours.
  d.selectTab(2);
  ASSERT_NE(d.waitFor("paymentMethodsTab"), nullptr);
  EXPECT_EQ(settings.selectedTab(), 2);
  PaymentMethodsController& methods = registered<PaymentMethodsController>();
  ASSERT_TRUE(QTest::qWaitFor([&] { return methods.methods().size() == 1; }, kWaitMs));
  const auto addMethod = [&](const char* name, bool card, bool active) {
    d.clickSettled("createPaymentMethodButton");
    ASSERT_TRUE(d.dialogOpen("paymentMethodFormDialog"));
    d.type(name);
    if (card) d.click("typeChip_1");
    if (!active) d.click("activeSwitch");
    d.key(Qt::Key_Enter);
    EXPECT_TRUE(d.dialogClosed("paymentMethodFormDialog"));
  };
  addMethod("Credito", true, true);
  addMethod("PIX", false, true);
  d.clickSettled("createPaymentMethodButton");
  ASSERT_TRUE(d.dialogOpen("paymentMethodFormDialog"));
  d.type("Vale");
  d.click("activeSwitch");
  d.shoot("1366_payment_method_dialog");
  d.key(Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return methods.methods().size() == 4; }, kWaitMs));
  EXPECT_EQ(storedMethodOrder(), (std::vector<std::string>{"Credito", "PIX", "Vale"}));
  EXPECT_EQ(methods.activeMethods().size(), 3u);
  QTest::qWait(300);
  d.shoot("1366_payment_methods");

  // The last tile dragged onto the first stored place: stored in that order.
  d.dragTile(3, 1);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return storedMethodOrder() == std::vector<std::string>{"Vale", "Credito", "PIX"}; },
      kWaitMs));
  EXPECT_EQ(methods.methods()[0].id, kBuiltInPaymentMethodId);
  EXPECT_EQ(methods.methods()[1].name, "Vale");
  // Dragged onto the cash tile, or the cash tile dragged: nothing moves.
  d.dragTile(2, 0);
  d.dragTile(0, 2);
  QTest::qWait(300);
  EXPECT_EQ(storedMethodOrder(), (std::vector<std::string>{"Vale", "Credito", "PIX"}));
  EXPECT_EQ(methods.methods()[0].id, kBuiltInPaymentMethodId);
  // The cash tile has no menu.
  QQuickItem* cash = d.waitFor("paymentMethodCard_0");
  ASSERT_NE(cash, nullptr);
  EXPECT_EQ(d.find("cardMenuButton", cash), nullptr);
  d.shoot("1366_payment_methods_reordered");

  // Terminals: "Terminal 1" from the first load, then a second one,
  // deactivated from its menu.
  d.selectTab(3);
  ASSERT_NE(d.waitFor("posDevicesTab"), nullptr);
  POSDevicesController& terminals = registered<POSDevicesController>();
  ASSERT_TRUE(QTest::qWaitFor([&] { return terminals.count() == 1; }, kWaitMs));
  d.clickSettled("createPosDeviceButton");
  ASSERT_TRUE(d.dialogOpen("posDeviceFormDialog"));
  d.type("Caixa 2");
  d.shoot("1366_pos_device_dialog");
  d.key(Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return terminals.count() == 2; }, kWaitMs));
  EXPECT_TRUE(d.dialogClosed("posDeviceFormDialog"));
  d.pickFromMenu("posDeviceCard_1", "menuToggle");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !terminals.devices()[1].isActive; }, kWaitMs));
  EXPECT_EQ(terminals.activeDevices().size(), 1u);
  d.waitForNoBar();
  d.shoot("1366_pos_devices");

  // Deleting both: the reload stores a new "Terminal 1" at once.
  const std::string firstId = terminals.devices()[0].id;
  d.pickFromMenu("posDeviceCard_1", "menuDelete");
  d.confirm();
  ASSERT_TRUE(QTest::qWaitFor([&] { return terminals.count() == 1; }, kWaitMs));
  EXPECT_EQ(terminals.devices()[0].id, firstId);
  d.pickFromMenu("posDeviceCard_0", "menuDelete");
  d.confirm();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return terminals.count() == 1 && terminals.devices()[0].id != firstId; }, kWaitMs));
  EXPECT_TRUE(notified("pos_device.deleted.success"));
  EXPECT_EQ(terminals.devices()[0].name, "Terminal 1");
  EXPECT_TRUE(terminals.devices()[0].isActive);
  const std::vector<POSDevice> storedTerminals = awaitTask(POSDeviceRepository::getAll());
  ASSERT_EQ(storedTerminals.size(), 1u);
  EXPECT_EQ(storedTerminals[0].name, "Terminal 1");

  // Printers: none yet.
  d.selectTab(4);
  ASSERT_NE(d.waitFor("printersTab"), nullptr);
  PrintersController& printers = registered<PrintersController>();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !printers.loading(); }, kWaitMs));
  EXPECT_EQ(printers.printers()->count(), 0);
  d.shoot("1366_printers_empty");

  // A network printer, typed in.
  testing::RawSink kitchen;
  d.click("createPrinterButton");
  ASSERT_TRUE(d.dialogOpen("printerFormDialog"));
  d.type("Cozinha");
  d.click("protocolChip_ethernet");
  d.click("paperChip_mm58");
  d.click("addressField");
  d.type("127.0.0.1");
  d.retype("portField", std::to_string(kitchen.port()).c_str());
  d.shoot("1366_printer_dialog_network");
  d.key(Qt::Key_Return);
  ASSERT_TRUE(QTest::qWaitFor([&] { return printers.printers()->count() == 1; }, kWaitMs));
  EXPECT_TRUE(d.dialogClosed("printerFormDialog"));
  const Printer network = printers.printers()->printers()[0];
  EXPECT_EQ(network.protocol, PrinterProtocol::ethernet);
  EXPECT_EQ(network.paperSize, PaperSize::mm58);
  EXPECT_EQ(network.port, kitchen.port());
  EXPECT_TRUE(network.isDefault) << "the first printer is the default";

  // A USB queue of the print server, found by the form's scan.
  testing::RawSink counter;
  ASSERT_TRUE(h.cupsd().addRawSocketQueue(QStringLiteral("balcao_80"), counter.port()))
      << h.cupsd().error().toStdString();
  d.click("createPrinterButton");
  ASSERT_TRUE(d.dialogOpen("printerFormDialog"));
  d.click("protocolChip_usb");
  ASSERT_NE(d.waitFor("noDevices"), nullptr);
  d.shoot("1366_printer_dialog_usb_no_devices");
  d.click("scanButton");
  ASSERT_TRUE(QTest::qWaitFor([&] { return printers.form()->devices()->count() == 1; }, kWaitMs));
  EXPECT_TRUE(printers.scanning());
  // Bluetooth lists no print queue.
  d.click("protocolChip_bluetooth");
  EXPECT_EQ(printers.form()->devices()->count(), 0);
  // On a PC without a Bluetooth adapter the scan of both kinds starts
  // without a word, and the print queues keep coming.
  if (QBluetoothLocalDevice::allDevices().isEmpty()) {
    EXPECT_FALSE(h.messages().contains(uiText(QStringLiteral("printer.scan_failed"))));
  }
  QTest::qWait(200);
  d.shoot("1366_printer_dialog_bluetooth_scanning");
  d.click("protocolChip_usb");
  d.click("deviceRow_0");
  EXPECT_EQ(printers.form()->name()->text(), QStringLiteral("balcao_80"));
  EXPECT_EQ(printers.form()->address()->text(), QStringLiteral("balcao_80"));
  QTest::qWait(200);
  d.shoot("1366_printer_dialog_usb_picked");
  d.click("saveButton");
  ASSERT_TRUE(QTest::qWaitFor([&] { return printers.printers()->count() == 2; }, kWaitMs));
  EXPECT_TRUE(d.dialogClosed("printerFormDialog"));
  EXPECT_TRUE(printers.scanning()) << "closing the form does not stop the scan";
  printers.stopScan();
  std::optional<Printer> usb;
  for (const Printer& p : printers.printers()->printers()) {
    if (p.protocol == PrinterProtocol::usb) usb = p;
  }
  ASSERT_TRUE(usb);
  EXPECT_EQ(usb->address, "balcao_80");
  EXPECT_FALSE(usb->port);

  // A Bluetooth LE printer, its address typed in.
  d.click("createPrinterButton");
  ASSERT_TRUE(d.dialogOpen("printerFormDialog"));
  EXPECT_EQ(printers.form()->protocol(), PrinterProtocol::bluetooth);
  d.type("Bolso");
  d.click("paperChip_mm58");
  d.click("addressField");
  d.type("00:11:22:33:44:55");
  d.shoot("1366_printer_dialog_bluetooth");
  d.click("saveButton");
  ASSERT_TRUE(QTest::qWaitFor([&] { return printers.printers()->count() == 3; }, kWaitMs));
  EXPECT_TRUE(d.dialogClosed("printerFormDialog"));
  int bleRow = -1;
  for (int row = 0; row < 3; ++row) {
    const Printer& p = printers.printers()->printers()[row];
    if (p.protocol != PrinterProtocol::bluetooth) continue;
    bleRow = row;
    EXPECT_EQ(p.address, "00:11:22:33:44:55");
    EXPECT_FALSE(p.port);
  }
  ASSERT_GE(bleRow, 0);
  const std::string bleCard = "printerCard_" + std::to_string(bleRow);

  // The USB printer becomes the default.
  int usbRow = -1;
  int networkRow = -1;
  for (int row = 0; row < 3; ++row) {
    const std::string& id = printers.printers()->printers()[row].id;
    if (id == usb->id) usbRow = row;
    if (id == network.id) networkRow = row;
  }
  ASSERT_GE(usbRow, 0);
  ASSERT_GE(networkRow, 0);
  const std::string usbCard = "printerCard_" + std::to_string(usbRow);
  const std::string networkCard = "printerCard_" + std::to_string(networkRow);
  d.pickFromMenu(usbCard.c_str(), "menuSetDefault");
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return printers.defaultPrinter() && printers.defaultPrinter()->id == usb->id; },
      kWaitMs));
  QTest::qWait(300);
  d.shoot("1366_printers");

  // A test print from the network printer's card: the listener gets the
  // test ticket, and the user sees "connecting", then success.
  ManualClock clock(Instant{std::chrono::sys_days{std::chrono::year{2025} / 3 / 5} +
                            std::chrono::hours{14}});
  ScopedClock pinned(clock);
  // Bars at their real pace from here, so each stays for its picture.
  d.waitForNoBar();
  NotificationCenter::instance().setTiming(100, 1000);
  d.pickFromMenu(networkCard.c_str(), "menuTestPrint");
  ASSERT_TRUE(onScreen("printer.connecting"));
  d.shoot("1366_test_print_connecting");
  ASSERT_TRUE(onScreen("printer.test_print_success"));
  d.shoot("1366_test_print_success");
  // One connection carries the ticket: no empty one before it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return kitchen.finished() >= 1; }, kWaitMs));
  EXPECT_EQ(kitchen.connections(), 1);
  // The ticket shows the minute it was printed: it is the one built now or
  // the one of the minute before.
  const ReceiptContext context = sessionReceiptContext(&registered<SessionController>());
  const QByteArray ticket = kitchen.received(0);
  const QByteArray nowTicket = buildTestTicket(context, PaperSize::mm58);
  if (ticket != nowTicket) {
    ManualClock before(now() - std::chrono::minutes(1));
    ScopedClock scoped(before);
    EXPECT_EQ(ticket, buildTestTicket(context, PaperSize::mm58));
  }

  // The edit dialog's test print, for a printer whose port now listens to
  // nobody: the failure is said, never a success.
  quint16 deadPort = 0;
  {
    testing::RawSink gone;
    deadPort = gone.port();
  }
  d.pickFromMenu(networkCard.c_str(), "menuEdit");
  ASSERT_TRUE(d.dialogOpen("printerFormDialog"));
  EXPECT_TRUE(printers.form()->editing());
  d.retype("portField", std::to_string(deadPort).c_str());
  d.click("saveButton");
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        for (const Printer& p : printers.printers()->printers()) {
          if (p.id == network.id) return p.port == deadPort;
        }
        return false;
      },
      kWaitMs));
  EXPECT_TRUE(d.dialogClosed("printerFormDialog"));
  d.pickFromMenu(networkCard.c_str(), "menuEdit");
  ASSERT_TRUE(d.dialogOpen("printerFormDialog"));
  d.shoot("1366_printer_dialog_edit");
  d.waitForNoBar();
  const qsizetype shownBefore = h.messages().size();
  d.click("extraActionButton");
  ASSERT_TRUE(onScreen("printer.test_print_failed"));
  d.shoot("1366_test_print_failed");
  EXPECT_EQ(h.messages().mid(shownBefore),
            (QStringList{uiText(QStringLiteral("printer.connecting")),
                         uiText(QStringLiteral("printer.test_print_failed"))}));
  d.key(Qt::Key_Escape);
  EXPECT_TRUE(d.dialogClosed("printerFormDialog"));

  // A test print to a Bluetooth printer that cannot be reached (here: no
  // adapter) fails, and says so.
  d.waitForNoBar();
  const qsizetype shownBeforeBle = h.messages().size();
  d.pickFromMenu(bleCard.c_str(), "menuTestPrint");
  ASSERT_TRUE(onScreen("printer.test_print_failed"));
  d.shoot("1366_test_print_bluetooth_failed");
  EXPECT_EQ(h.messages().mid(shownBeforeBle),
            (QStringList{uiText(QStringLiteral("printer.connecting")),
                         uiText(QStringLiteral("printer.test_print_failed"))}));

  // Leaving the page and coming back opens it on the printers tab again.
  d.click(testing::navEntry(w.shell(), "nav.staff").constData());
  ASSERT_NE(d.waitFor("staffPage"), nullptr);
  d.click(testing::navEntry(w.shell(), "nav.settings").constData());
  ASSERT_NE(d.waitFor("printersTab"), nullptr);
  EXPECT_EQ(settings.selectedTab(), 4);

  // In either theme the selected tab's name reads on the tab bar (4.5:1).
  for (const bool dark : {false, true}) {
    AppSettingsController::instance()->setDarkMode(dark);
    QTest::qWait(200);
    const QImage shot = w.window()->grabWindow();
    QQuickItem* tab = d.waitFor("settingsTab_3");
    ASSERT_NE(tab, nullptr);
    const QPointF behind = tab->mapToScene(QPointF(4, 4));
    EXPECT_GE(testing::JourneyWindow::contrastOn(shot, d.find("tabLabel", tab), behind), 4.5)
        << (dark ? "dark" : "light");
  }
  AppSettingsController::instance()->setDarkMode(false);

  // The narrowest window the counter supports.
  d.waitForNoBar();
  w.window()->resize(QSize(1024, 700));
  QTest::qWait(150);
  d.shoot("1024_printers");
  d.pickFromMenu(networkCard.c_str(), "menuEdit");
  ASSERT_TRUE(d.dialogOpen("printerFormDialog"));
  d.shoot("1024_printer_dialog_edit");
  d.key(Qt::Key_Escape);
  EXPECT_TRUE(d.dialogClosed("printerFormDialog"));

  // Deleting the default printer, once confirmed, leaves no default.
  d.pickFromMenu(usbCard.c_str(), "menuDelete");
  d.confirm();
  ASSERT_TRUE(QTest::qWaitFor([&] { return printers.printers()->count() == 2; }, kWaitMs));
  EXPECT_TRUE(notified("printer.deleted.success"));
  EXPECT_EQ(printers.printers()->printers()[0].id, network.id);
  EXPECT_FALSE(printers.defaultPrinter());
  EXPECT_TRUE(qmlErrors.errors().isEmpty()) << qmlErrors.errors().join('\n').toStdString();
}

}  // namespace
}  // namespace sorvanta::settings_journey
