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
#include <QFile>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <QCoroTask>
#include <chrono>
#include <memory>

#include "app/app_shell.h"
#include "app/core/confirm_dialog_service.h"
#include "app/core/file_dialog_service.h"
#include "app/core/ui_text.h"
#include "app/core/controller_registry.h"
#include "app/core/hash_pin.h"
#include "app/core/notification_center.h"
#include "app/core/shared_dialogs.h"
#include "app/data_wiring.h"
#include "app/journey/journey_app.h"
#include "app/journey/journey_fixtures.h"
#include "app/journey/journey_window.h"
#include "app/shell_controller.h"
#include "data/offline_db.h"
#include "data/record_id.h"
#include "data/sales_repositories.h"
#include "data/setup_repositories.h"
#include "printing/raw_sink.h"
#include "printing/receipt_context.h"
#include "printing/receipt_layouts.h"
#include "shifts/shift_controller.h"
#include "spreadsheets/xlsx_reader.h"
#include "staff/permissions.h"

namespace sorvanta::shifts_journey {
namespace {

constexpr int kWaitMs = 5000;

// One application per process, on a HOME of its own holding the fixture.
class Harness : public testing::JourneyApp {
 public:
  static Harness& get() {
    if (!instance_) instance_ = new Harness;
    return *instance_;
  }
  static void shutdown() {
    if (instance_) instance_->close();
  }

  testing::RawSink& printer() { return *printer_; }
  const Printer& printerRecord() const { return printerRecord_; }
  const User& cashierRecord() const { return cashier_; }

  // Clicks the item `name` inside the item `scope` (the dialogs' keypads
  // share their keys' names).
  void clickIn(const char* scope, const char* name) {
    QQuickItem* in = find(scope);
    ASSERT_NE(in, nullptr) << scope;
    window().click(name, in);
  }
  void keys(const char* scope, const char* digits) {
    for (const char* d = digits; *d; ++d) {
      const std::string key = *d == '.' ? std::string("keyPoint") : std::string("key") + *d;
      clickIn(scope, key.c_str());
    }
  }
  QString textOf(const char* name) {
    QQuickItem* item = find(name);
    return item ? item->property("text").toString() : QString();
  }

 private:
  Harness() : JourneyApp(kWaitMs, /*settleMs=*/400), printer_(std::make_unique<testing::RawSink>()) {
    QCoro::waitFor(saveFixture());
  }

  // A store in reais, its owner (PIN 1234), a cashier who may also close
  // shifts (PIN 4321) and the default printer on the test's listener.
  QCoro::Task<void> saveFixture() {
    const testing::StoreAndOwner fixture = co_await testing::saveStoreAndOwner();
    const Store& store = fixture.store;

    User& cashier = cashier_;
    cashier.id = generateId();
    cashier.storeId = store.id;
    cashier.name = "Carla Dias";
    cashier.pincode = hashPin(QStringLiteral("4321"));
    cashier.role = UserRole::cashier;
    cashier.permissions = shell().features().tables().permissions.defaultsFor(UserRole::cashier);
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
  std::unique_ptr<testing::RawSink> printer_;
  Printer printerRecord_;
  User cashier_;
};

// The cashier's shift, open for 2h 5m with 100 in the drawer and 30 put
// in since.
QCoro::Task<CashRegister> saveOpenShiftOf(const User& cashier) {
  CashRegister shift;
  shift.id = generateId();
  shift.storeId = cashier.storeId;
  shift.posId = generateId();
  shift.posName = "Caixa 2";
  shift.userId = cashier.id;
  shift.userName = cashier.name;
  shift.initialCash = 100;
  shift.openedAt = now() - std::chrono::minutes(125);
  co_await ShiftRepository::save(shift);
  CashMovement in;
  in.id = generateId();
  in.shiftId = shift.id;
  in.type = CashMovementType::cashIn;
  in.amount = 30;
  in.comment = "Troco";
  in.userId = cashier.id;
  in.userName = cashier.name;
  in.createdAt = now() - std::chrono::minutes(60);
  co_await CashMovementRepository::save(in);
  co_return shift;
}

const ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(
    new testing::ShutdownAfterTests<&Harness::shutdown>);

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

// The cashier's whole shift on the shifts page: opened on the terminal
// with the opening cash typed on the keypad, cash in, a refused and then a
// recorded cash out, the close against a counted amount with the chip
// following each key, the report printed on the TCP printer, and the
// closed shift found in the history with its details.
TEST(ShiftsJourney, ACashiersShiftFromOpeningToItsPrintedReport) {
  Harness& h = Harness::get();
  h.signIn("4321");
  auto* shifts = ControllerRegistry::instance().find<ShiftController>();
  ASSERT_NE(shifts, nullptr);
  SessionController& session = h.shell().session();

  h.click(testing::navEntry(h.shell(), "nav.shifts").constData());
  ASSERT_TRUE(h.waitShown("shiftsPage"));
  ASSERT_TRUE(h.waitShown("noShifts"));
  EXPECT_FALSE(h.find("activeShiftCard")->isVisible());
  EXPECT_FALSE(h.find("closeShiftButton")->isVisible());
  h.shoot("shifts_page_empty");

  // Open: the only terminal starts chosen; 150 on the keypad takes the
  // place of the "0" the field starts with.
  h.click("openShiftButton");
  ASSERT_TRUE(h.waitShown("openShiftDialogTitle"));
  OpenShiftForm* open = shifts->openShiftForm();
  ASSERT_TRUE(QTest::qWaitFor([&] { return open->terminalsModel()->count() == 1; }, kWaitMs));
  ASSERT_TRUE(QTest::qWaitFor([&] { return open->chosenRow() == 0; }, kWaitMs));
  EXPECT_EQ(h.textOf("terminalChoiceText"), "Terminal 1");
  h.keys("openShiftDialogBody", "150");
  EXPECT_EQ(open->amount(), "150");
  EXPECT_EQ(h.textOf("openingCashInput"), "150");
  h.shoot("open_shift_dialog");
  QTest::keyClick(h.find("openShiftDialogBody")->window(), Qt::Key_Return);  // Enter confirms
  ASSERT_TRUE(QTest::qWaitFor([&] { return session.currentShift().has_value(); }, kWaitMs));
  ASSERT_TRUE(h.waitShown("openShiftDialogTitle", false));
  EXPECT_DOUBLE_EQ(session.currentShift()->initialCash, 150);
  EXPECT_EQ(session.currentShift()->posName, "Terminal 1");
  ASSERT_TRUE(h.waitShown("activeShiftCard"));
  ASSERT_TRUE(h.waitShown("closeShiftButton"));

  // Cash in 50 with a comment.
  h.click("cashInButton");
  ASSERT_TRUE(h.waitShown("cashMovementDialogTitle"));
  h.keys("cashMovementDialogBody", "50");
  h.click("movementCommentInput");
  h.window().typeText("Troco do banco");
  EXPECT_EQ(shifts->cashMovementForm()->comment()->text(), "Troco do banco");
  h.shoot("cash_in_dialog");
  h.click("cashMovementDialogConfirm");
  ASSERT_TRUE(h.waitShown("cashMovementDialogTitle", false));
  ASSERT_TRUE(QTest::qWaitFor([&] { return shifts->cashMovements().size() == 1; }, kWaitMs));

  // Cash out: "0" is refused and keeps the dialog; then 20.
  h.click("cashOutButton");
  ASSERT_TRUE(h.waitShown("cashMovementDialogTitle"));
  h.keys("cashMovementDialogBody", "0");
  h.click("movementCommentInput");
  h.window().typeText("Sangria");
  h.click("cashMovementDialogConfirm");
  ASSERT_TRUE(h.waitShown("movementAmountError"));
  EXPECT_EQ(h.textOf("movementAmountError"), "Please enter a valid amount");
  EXPECT_TRUE(h.find("cashMovementDialogTitle")->isVisible());
  h.shoot("cash_out_dialog_refused");
  h.clickIn("cashMovementDialogBody", "keyBackspace");
  h.keys("cashMovementDialogBody", "20");
  h.click("cashMovementDialogConfirm");
  ASSERT_TRUE(h.waitShown("cashMovementDialogTitle", false));
  ASSERT_TRUE(QTest::qWaitFor([&] { return shifts->cashMovements().size() == 2; }, kWaitMs));
  EXPECT_EQ(shifts->cashMovements().size(), 2u);
  ASSERT_TRUE(QTest::qWaitFor([&] { return shifts->expectedCash() == 180; }, kWaitMs));
  h.shoot("shifts_page_active");

  // Close: the figures of the session's shift, the chip after each key.
  h.click("closeShiftButton");
  ASSERT_TRUE(h.waitShown("closeShiftDialogTitle"));
  CloseShiftForm* close = shifts->closeShiftForm();
  ASSERT_TRUE(QTest::qWaitFor([&] { return close->expectedCash() == 180; }, kWaitMs));
  EXPECT_FALSE(h.find("differenceChip")->isVisible());
  // The keypad stays where it is while the chip appears: a fast tap lands
  // on the key it aimed at.
  QQuickItem* keypad = h.find("closeShiftKeypad");
  ASSERT_NE(keypad, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return h.find("closeShiftDialogTitle")->isVisible(); }, kWaitMs));
  QTest::qWait(400);  // the opening animation
  const QPointF keypadAt = keypad->mapToScene(QPointF(0, 0));
  struct Step {
    char key;
    double difference;
    bool balanced;
  };
  const Step steps[] = {{'1', -179, false}, {'8', -162, false}, {'0', 0, true}, {'.', 0, true},
                        {'5', 0.5, false}};
  for (const Step& step : steps) {
    const char key[] = {step.key, 0};
    h.keys("closeShiftDialogBody", key);
    EXPECT_TRUE(h.find("differenceChip")->isVisible()) << step.key;
    EXPECT_EQ(keypad->mapToScene(QPointF(0, 0)), keypadAt) << step.key;
    EXPECT_DOUBLE_EQ(close->difference(), step.difference) << step.key;
    EXPECT_EQ(close->balanced(), step.balanced) << step.key;
    EXPECT_EQ(h.textOf("differenceText"), close->differenceText()) << step.key;
  }
  h.click("closeNoteInput");
  h.window().typeText("Moeda a mais");
  h.shoot("close_shift_dialog");
  h.click("closeShiftDialogConfirm");
  ASSERT_TRUE(h.waitShown("closeShiftDialogTitle", false));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !session.currentShift().has_value(); }, kWaitMs));
  ASSERT_TRUE(h.waitShown("activeShiftCard", false));
  ASSERT_TRUE(h.waitShown("openShiftButton"));

  // The history holds the closed shift; its details show the count.
  ASSERT_TRUE(h.waitShown("historyRow_0"));
  ASSERT_EQ(shifts->shifts().size(), 1u);
  const CashRegister closed = shifts->shifts()[0];
  EXPECT_EQ(closed.status, ShiftStatus::closed);
  EXPECT_DOUBLE_EQ(closed.actualCash, 180.5);
  h.shoot("shifts_page_history");
  h.click("viewShift_0");
  ASSERT_TRUE(h.waitShown("shiftDetailsTitle"));
  ASSERT_NE(shifts->details(), nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !shifts->details()->isLoading(); }, kWaitMs));
  EXPECT_EQ(h.textOf("detailsDifferenceValue"), shifts->details()->differenceText());
  EXPECT_TRUE(h.find("detailsNote")->isVisible());
  EXPECT_FALSE(h.find("detailsCloseShift")->isVisible());
  // At a shop's screen size the body is taller than the dialog: the wheel
  // over it scrolls it to its end (the notification layer above the window
  // used to swallow every wheel turned over a dialog). Flickable reads a
  // wheel's speed from its timestamps, so each notch carries a later one.
  QQuickItem* body = h.find("shiftDetailsBody");
  auto* flick = body->property("contentItem").value<QQuickItem*>();
  ASSERT_NE(flick, nullptr);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return flick->property("contentHeight").toDouble() > body->height(); }, kWaitMs));
  const QPointF wheelAt = body->mapToScene(QPointF(body->width() / 2, body->height() / 2));
  const auto atEnd = [&] {
    return flick->property("contentY").toDouble() + flick->height() >=
           flick->property("contentHeight").toDouble() - 1;
  };
  for (int notch = 0; notch < 20 && !atEnd(); ++notch) {
    QWheelEvent wheel(wheelAt, h.window().window()->mapToGlobal(wheelAt), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    wheel.setTimestamp(ulong(1000 + 100 * notch));
    QCoreApplication::sendEvent(h.window().window(), &wheel);
    QTest::qWait(50);
  }
  EXPECT_TRUE(QTest::qWaitFor(atEnd, kWaitMs));
  flick->setProperty("contentY", 0);
  h.shoot("shift_details_closed");

  // The report reaches the printer, byte for byte.
  h.click("printShiftReport");
  const QByteArray expected =
      buildShiftReport(sessionReceiptContext(&session), closed, h.printerRecord());
  // One connection carries the report, and no other opens.
  testing::RawSink& sink = h.printer();
  ASSERT_TRUE(QTest::qWaitFor([&] { return sink.finished() >= 1; }, kWaitMs));
  EXPECT_EQ(sink.connections(), 1);
  EXPECT_EQ(sink.received(0), expected);

  h.click("shiftDetailsCross");
  ASSERT_TRUE(h.waitShown("shiftDetailsTitle", false));
  EXPECT_TRUE(QTest::qWaitFor([&] { return shifts->details() == nullptr; }, kWaitMs));
}

// The owner finds the cashier's open shift in the history, sees its live
// figures and closes it from its details: the close dialog shows the
// figures that will be stored, and the details go with the close.
TEST(ShiftsJourney, TheOwnerClosesACashiersOpenShiftFromItsDetails) {
  Harness& h = Harness::get();
  const CashRegister open = QCoro::waitFor(saveOpenShiftOf(h.cashierRecord()));
  h.signIn("1234");
  auto* shifts = ControllerRegistry::instance().find<ShiftController>();
  ASSERT_NE(shifts, nullptr);

  h.click(testing::navEntry(h.shell(), "nav.shifts").constData());
  ASSERT_TRUE(h.waitShown("historyRow_0"));
  EXPECT_FALSE(h.find("activeShiftCard")->isVisible());  // not the owner's shift
  h.click("viewShift_0");
  ASSERT_TRUE(h.waitShown("shiftDetailsTitle"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !shifts->details()->isLoading(); }, kWaitMs));
  EXPECT_EQ(shifts->details()->shift().id, open.id);
  EXPECT_TRUE(h.find("activePill")->isVisible());
  EXPECT_FALSE(h.find("printShiftReport")->isVisible());
  EXPECT_EQ(h.textOf("detailsDurationValue"), "2h 5m");
  EXPECT_DOUBLE_EQ(shifts->details()->expectedCash(), 130);
  ASSERT_TRUE(h.waitShown("detailsCloseShift"));
  h.shoot("shift_details_open");

  h.click("detailsCloseShift");
  ASSERT_TRUE(h.waitShown("closeShiftDialogTitle"));
  CloseShiftForm* close = shifts->closeShiftForm();
  EXPECT_FALSE(close->forSessionShift());
  EXPECT_DOUBLE_EQ(close->expectedCash(), 130);
  h.keys("closeShiftDialogBody", "125");
  EXPECT_EQ(h.textOf("differenceText"), close->differenceText());
  EXPECT_FALSE(close->balanced());
  h.shoot("close_shift_dialog_from_details");
  // The count differs: the note is required and says why, in view on a
  // small screen too, with the keyboard in the note.
  h.resize(QSize(1024, 700));
  h.click("closeShiftDialogConfirm");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !close->noteError().isEmpty(); }, kWaitMs));
  EXPECT_TRUE(h.find("closeShiftDialogTitle")->isVisible());
  EXPECT_TRUE(h.waitShown("closeNoteError"));
  QQuickItem* body = h.find("closeShiftDialogBody");
  QQuickItem* message = h.find("closeNoteError");
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return message->mapToScene(QPointF(0, message->height())).y() <=
               body->mapToScene(QPointF(0, body->height())).y();
      },
      kWaitMs));
  EXPECT_TRUE(h.find("closeNoteInput")->hasActiveFocus());
  EXPECT_EQ(h.textOf("closeNoteError"), uiText(QStringLiteral("shift.validation.note_required")));
  h.shoot("close_shift_dialog_note_required");
  h.click("closeNoteInput");
  h.window().typeText("Sangria sem registro");
  h.click("closeShiftDialogConfirm");
  ASSERT_TRUE(h.waitShown("closeShiftDialogTitle", false));
  ASSERT_TRUE(h.waitShown("shiftDetailsTitle", false)) << "the details go with the close";
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return !shifts->shifts().empty() && shifts->shifts()[0].status == ShiftStatus::closed; },
      kWaitMs));
  const CashRegister closed = shifts->shifts()[0];
  EXPECT_EQ(closed.id, open.id);
  EXPECT_DOUBLE_EQ(closed.expectedCash, 130);
  EXPECT_DOUBLE_EQ(closed.difference, -5);
  EXPECT_EQ(closed.closedByUserName, "Olga Souza");
}

// The owner exports every shift from the menu of the shifts page: the menu
// starts the export at once, the save dialog proposes the dated name in the
// Documents folder, and the workbook holds the shifts of the box.
TEST(ShiftsJourney, TheOwnerExportsTheShiftsFromThePagesMenu) {
  Harness& h = Harness::get();
  const CashRegister open = QCoro::waitFor(saveOpenShiftOf(h.cashierRecord()));
  h.signIn("1234");
  h.click("nav_8");
  ASSERT_TRUE(h.waitShown("historyRow_0"));
  ASSERT_TRUE(h.waitShown("shiftsExportMenu"));
  h.click("excelExportMenuButton");
  ASSERT_TRUE(h.waitShown("excelEntry"));
  h.shoot("shifts_export_menu");

  FileDialogService& dialogs = FileDialogService::instance();
  h.click("excelEntry");
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.open(); }, kWaitMs));
  EXPECT_TRUE(dialogs.saving());
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const QString proposed = dialogs.proposedFile().toLocalFile();
  EXPECT_TRUE(proposed.startsWith(documents + "/sorvanta_shifts_")) << proposed.toStdString();
  EXPECT_TRUE(proposed.endsWith(".xlsx"));
  ASSERT_TRUE(h.waitShown("fileNameTextField"));
  h.shoot("shifts_export_save_dialog");
  // The user saves under the proposed name.
  dialogs.accept(dialogs.requestId(), QUrl::fromLocalFile(proposed));
  ASSERT_TRUE(h.waitShown("fileNameTextField", false));
  ASSERT_TRUE(QTest::qWaitFor(
      [] { return NotificationCenter::instance().message() == uiText("shift.export.success"); },
      kWaitMs));

  QFile file(proposed);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  const xlsx::Workbook wb =
      xlsx::readWorkbook(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
  ASSERT_EQ(wb.sheets.size(), 1u);
  EXPECT_EQ(QString::fromStdString(wb.sheets[0].name()), uiText("shift.col.sheet_name"));
  EXPECT_EQ(wb.sheets[0].rowCount(), 2u);
  EXPECT_EQ(xlsx::cellText(wb.sheets[0], wb.sheets[0].cell(1, 1)), open.posName);
  EXPECT_EQ(xlsx::cellText(wb.sheets[0], wb.sheets[0].cell(1, 0)), "Open");
}

}  // namespace
}  // namespace sorvanta::shifts_journey
