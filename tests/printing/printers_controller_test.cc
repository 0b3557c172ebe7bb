// The printer settings' controller without a window: the list model,
// saving, the default printer, deleting after the question, scanning and
// the test print, over in-memory records and a fake discovery layer.
#include "printing/printers_controller.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

#include "app/core/session_controller.h"
#include "data/await_task.h"
#include "printing/discovery/printer_connector.h"
#include "printing/discovery_fakes.h"
#include "printing/layout_fixture.h"
#include "printing/raw_sink.h"
#include "printing/receipt_print_service.h"

namespace sorvanta {
namespace {

using namespace std::chrono_literals;
using discovery::ConnectionType;
using testing::awaitTask;
using testing::LayoutFixture;

// The box "printers" in memory, in key order.
struct FakePrinters {
  std::vector<Printer> rows;
  std::vector<std::string> saves;  // "id:isDefault" in save order
  bool failLoad = false;
  bool failSave = false;
  int failSaveAfter = -1;  // saves that succeed before the failing one
};

PrinterRecords recordsOver(FakePrinters* db) {
  PrinterRecords r;
  r.getAll = [db]() -> QCoro::Task<std::vector<Printer>> {
    if (db->failLoad) throw std::runtime_error("disk gone");
    co_return std::vector<Printer>(db->rows);
  };
  r.save = [db](Printer p) -> QCoro::Task<void> {
    if (db->failSave || db->failSaveAfter == static_cast<int>(db->saves.size())) {
      throw std::runtime_error("disk full");
    }
    db->saves.push_back(p.id + ":" + (p.isDefault ? "1" : "0"));
    for (Printer& held : db->rows) {
      if (held.id == p.id) {
        held = p;
        co_return;
      }
    }
    db->rows.push_back(p);
    std::sort(db->rows.begin(), db->rows.end(), [](auto& a, auto& b) { return a.id < b.id; });
  };
  r.remove = [db](std::string id) -> QCoro::Task<void> {
    std::erase_if(db->rows, [&](const Printer& p) { return p.id == id; });
    co_return;
  };
  return r;
}

Printer stored(const char* id, const char* name, bool isDefault,
               PrinterProtocol protocol = PrinterProtocol::usb) {
  Printer p;
  p.id = id;
  p.storeId = "store-1";
  p.name = name;
  p.protocol = protocol;
  p.address = name;
  p.isDefault = isDefault;
  p.synced = true;
  p.createdAt = testing::jan5(7, 0);
  return p;
}

class PrintersControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    discovery::ManagerOptions options;
    options.usbPollInterval = 20ms;
    manager_ = std::make_unique<discovery::PrinterManager>(
        std::make_unique<testing::FakeSpooler>(&spooler_), std::make_unique<testing::FakeBle>(&ble_),
        options);
    connector_ = std::make_unique<discovery::PrinterConnector>(*manager_);
    auto notify = [this](SnackType, const char* key, int) { notes_.push_back(key); };
    ReceiptPrintService::Deps serviceDeps;
    serviceDeps.connector = connector_.get();
    serviceDeps.context = [this] { return fx_.context(); };
    serviceDeps.notify = notify;
    service_ = std::make_unique<ReceiptPrintService>(std::move(serviceDeps));

    session_.setStore(fx_.store());
    PrintersController::Deps deps;
    deps.session = &session_;
    deps.records = recordsOver(&db_);
    deps.notify = notify;
    deps.confirmDelete = [this]() -> QCoro::Task<bool> {
      ++questions_;
      co_return answer_;
    };
    deps.connector = connector_.get();
    deps.printService = service_.get();
    controller_ = std::make_unique<PrintersController>(std::move(deps));
    printersTester_ = std::make_unique<QAbstractItemModelTester>(
        controller_->printers(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    devicesTester_ = std::make_unique<QAbstractItemModelTester>(
        controller_->devices(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  }

  void start() {
    controller_->onStart();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller_->loading(); }, 2000));
  }

  PrinterListModel& model() { return *controller_->printers(); }
  QVariant role(int row, PrinterListModel::Role r) { return model().data(model().index(row), r); }

  LayoutFixture fx_;
  testing::FakeSpoolerState spooler_;
  testing::FakeBleState ble_;
  std::unique_ptr<discovery::PrinterManager> manager_;
  std::unique_ptr<discovery::PrinterConnector> connector_;
  std::unique_ptr<ReceiptPrintService> service_;
  SessionController session_;
  FakePrinters db_;
  std::unique_ptr<PrintersController> controller_;
  std::unique_ptr<QAbstractItemModelTester> printersTester_;
  std::unique_ptr<QAbstractItemModelTester> devicesTester_;
  std::vector<std::string> notes_;
  int questions_ = 0;
  bool answer_ = true;
};

TEST_F(PrintersControllerTest, LoadsTheListIntoTheModel) {
  db_.rows = {stored("a", "Kitchen", false, PrinterProtocol::ethernet), stored("b", "Counter", true)};
  db_.rows[0].port = 9100;
  db_.rows[0].paperSize = PaperSize::mm58;
  db_.rows[1].address.reset();
  start();
  ASSERT_EQ(model().rowCount(), 2);
  EXPECT_EQ(role(0, PrinterListModel::NameRole), QStringLiteral("Kitchen"));
  EXPECT_EQ(role(0, PrinterListModel::ProtocolRole), QStringLiteral("ethernet"));
  EXPECT_EQ(role(0, PrinterListModel::ProtocolLabelRole), QStringLiteral("printer.ethernet"));
  EXPECT_EQ(role(0, PrinterListModel::PaperSizeLabelRole), QStringLiteral("printer.paper_58mm"));
  EXPECT_EQ(role(0, PrinterListModel::PortRole), 9100);
  EXPECT_EQ(role(0, PrinterListModel::CanTestPrintRole), true);
  EXPECT_EQ(role(1, PrinterListModel::IsDefaultRole), true);
  EXPECT_EQ(role(1, PrinterListModel::CanTestPrintRole), false);  // no address: no test print
  EXPECT_EQ(model().roleNames().value(PrinterListModel::IdRole), QByteArray("printerId"));

  // A failed load keeps the list and says nothing.
  db_.failLoad = true;
  db_.rows.clear();
  awaitTask(controller_->loadPrinters());
  EXPECT_EQ(model().rowCount(), 2);
  EXPECT_FALSE(controller_->loading());
  EXPECT_TRUE(notes_.empty());
}

TEST_F(PrintersControllerTest, DefaultPrinterIsTheFirstMarkedOneOnly) {
  db_.rows = {stored("a", "A", false), stored("b", "B", false)};
  start();
  EXPECT_FALSE(controller_->defaultPrinter());
  // The print service asks the controller: no default, nothing sent.
  EXPECT_FALSE(awaitTask(service_->printReceipt(LayoutFixture::sale())));
  EXPECT_EQ(notes_, std::vector<std::string>{"receipt.no_default_printer"});

  db_.rows = {stored("a", "A", false), stored("b", "B", true), stored("c", "C", true)};
  awaitTask(controller_->loadPrinters());
  ASSERT_TRUE(controller_->defaultPrinter());
  EXPECT_EQ(controller_->defaultPrinter()->id, "b");
  spooler_.queues = {QStringLiteral("B"), QStringLiteral("C")};
  EXPECT_TRUE(awaitTask(service_->printReceipt(LayoutFixture::sale())));
  ASSERT_EQ(spooler_.jobs.size(), 1u);
  EXPECT_EQ(spooler_.jobs[0].first, QStringLiteral("B"));

  // Once the controller stops it no longer names a default.
  controller_->onStop();
  notes_.clear();
  EXPECT_FALSE(awaitTask(service_->printReceipt(LayoutFixture::sale())));
  EXPECT_EQ(notes_, std::vector<std::string>{"receipt.no_default_printer"});
}

TEST_F(PrintersControllerTest, SavesNewAndEditedPrinters) {
  start();
  ManualClock clock(testing::jan5(12, 0));
  ScopedClock scoped(clock);
  EXPECT_TRUE(awaitTask(controller_->savePrinter(std::nullopt, QStringLiteral("Front"),
                                                 PrinterProtocol::ethernet, PaperSize::mm58,
                                                 QStringLiteral("192.168.1.50"), 9100)));
  ASSERT_EQ(db_.rows.size(), 1u);
  const Printer created = db_.rows[0];
  EXPECT_EQ(created.id.size(), 24u);
  EXPECT_EQ(created.storeId, "store-1");
  EXPECT_TRUE(created.isDefault) << "the only printer";
  EXPECT_FALSE(created.synced);
  EXPECT_EQ(created.createdAt, testing::jan5(12, 0));
  EXPECT_EQ(created.port, 9100);
  EXPECT_EQ(model().rowCount(), 1);
  EXPECT_EQ(notes_, std::vector<std::string>{"printer.created.success"});

  // Editing the default printer keeps it the default and keeps its id and
  // creation time.
  db_.rows[0].isDefault = true;
  db_.rows[0].synced = true;
  clock.advance(1h);
  EXPECT_TRUE(awaitTask(controller_->savePrinter(db_.rows[0], QStringLiteral("Front desk"),
                                                 PrinterProtocol::usb, PaperSize::mm80,
                                                 QStringLiteral("front"), std::nullopt)));
  ASSERT_EQ(db_.rows.size(), 1u);
  EXPECT_EQ(db_.rows[0].id, created.id);
  EXPECT_TRUE(db_.rows[0].isDefault);
  EXPECT_FALSE(db_.rows[0].synced);
  EXPECT_EQ(db_.rows[0].createdAt, created.createdAt);
  EXPECT_EQ(db_.rows[0].name, "Front desk");
  EXPECT_FALSE(db_.rows[0].port);
  EXPECT_EQ(notes_.back(), "printer.updated.success");

  // A second printer leaves the default where it is.
  EXPECT_TRUE(awaitTask(controller_->savePrinter(std::nullopt, QStringLiteral("Back"),
                                                 PrinterProtocol::usb, PaperSize::mm80,
                                                 QStringLiteral("back"), std::nullopt)));
  ASSERT_EQ(db_.rows.size(), 2u);
  EXPECT_FALSE(db_.rows[1].isDefault);
  EXPECT_EQ(controller_->defaultPrinter()->id, created.id);

  db_.failSave = true;
  EXPECT_FALSE(awaitTask(controller_->savePrinter(std::nullopt, QStringLiteral("X"),
                                                  PrinterProtocol::usb, PaperSize::mm80,
                                                  std::nullopt, std::nullopt)));
  EXPECT_EQ(notes_.back(), "common.error_occurred");
  db_.failSave = false;
  session_.setStore(std::nullopt);
  EXPECT_FALSE(awaitTask(controller_->savePrinter(std::nullopt, QStringLiteral("X"),
                                                  PrinterProtocol::usb, PaperSize::mm80,
                                                  std::nullopt, std::nullopt)));
  EXPECT_EQ(notes_.back(), "common.error_occurred");
  EXPECT_EQ(db_.rows.size(), 2u);
}

TEST_F(PrintersControllerTest, TheFormSavesTrimmedTextsAndAPortOnlyForEthernet) {
  start();
  PrinterForm& form = *controller_->form();
  QSignalSpy requested(controller_.get(), &PrintersController::formRequested);
  struct Case {
    const char* protocol;
    QString address;
    QString port;
    std::optional<std::string> storedAddress;
    std::optional<int64_t> storedPort;
  };
  const std::vector<Case> cases = {
      {"ethernet", QStringLiteral(" 10.0.0.9 "), QString(), "10.0.0.9", 9100},
      {"ethernet", QStringLiteral("10.0.0.9"), QStringLiteral("9101"), "10.0.0.9", 9101},
      {"ethernet", QStringLiteral("10.0.0.9"), QStringLiteral("99999999999999999999"), "10.0.0.9", 9100},
      {"usb", QStringLiteral("kitchen"), QStringLiteral("9100"), "kitchen", std::nullopt},
      {"bluetooth", QStringLiteral("   "), QStringLiteral("9100"), std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.protocol) + " '" + c.port.toStdString() + "'");
    db_.rows.clear();
    controller_->openCreate();
    EXPECT_EQ(form.protocol(), PrinterProtocol::bluetooth);  // a new printer's defaults
    EXPECT_EQ(form.paperSize(), PaperSize::mm80);
    EXPECT_EQ(form.port()->text(), QStringLiteral("9100"));
    form.name()->setText(QStringLiteral("  Printer  "));
    form.setProtocolName(QString::fromLatin1(c.protocol));
    form.setPaperSizeName(QStringLiteral("mm58"));
    form.address()->setText(c.address);
    form.port()->setText(c.port);
    EXPECT_TRUE(awaitTask(form.submit()));
    EXPECT_FALSE(form.isOpen());
    ASSERT_EQ(db_.rows.size(), 1u);
    EXPECT_EQ(db_.rows[0].name, "Printer");
    EXPECT_EQ(enumName(db_.rows[0].protocol), c.protocol);
    EXPECT_EQ(db_.rows[0].paperSize, PaperSize::mm58);
    EXPECT_EQ(db_.rows[0].address, c.storedAddress);
    EXPECT_EQ(db_.rows[0].port, c.storedPort);
  }
  EXPECT_EQ(requested.count(), static_cast<int>(cases.size()));

  // A blank name is refused: nothing saved, the dialog stays with its message.
  db_.rows.clear();
  controller_->openCreate();
  form.name()->setText(QStringLiteral("   "));
  EXPECT_FALSE(awaitTask(form.submit()));
  EXPECT_TRUE(form.isOpen());
  EXPECT_FALSE(form.name()->error().isEmpty());
  EXPECT_TRUE(db_.rows.empty());

  // The port field keeps digits only.
  form.port()->setText(QStringLiteral("91a0-0"));
  EXPECT_EQ(form.port()->text(), QStringLiteral("9100"));
  form.closeForm();
}

TEST_F(PrintersControllerTest, TheFormEditsTheStoredPrinterAndClosesWhateverTheOutcome) {
  Printer p = stored("a", "Front", true, PrinterProtocol::ethernet);
  p.address = "10.0.0.5";
  p.port = 9101;
  db_.rows = {p, stored("b", "Back", false, PrinterProtocol::usb)};
  db_.rows[1].address.reset();
  start();
  PrinterForm& form = *controller_->form();
  controller_->openEdit(0);
  EXPECT_TRUE(form.editing());
  EXPECT_EQ(form.name()->text(), QStringLiteral("Front"));
  EXPECT_EQ(form.protocolName(), QStringLiteral("ethernet"));
  EXPECT_EQ(form.address()->text(), QStringLiteral("10.0.0.5"));
  EXPECT_EQ(form.port()->text(), QStringLiteral("9101"));
  EXPECT_TRUE(form.canTestPrint());
  form.name()->setText(QStringLiteral("Front desk"));
  // Changing the connection type keeps the field texts.
  form.setProtocolName(QStringLiteral("usb"));
  EXPECT_EQ(form.address()->text(), QStringLiteral("10.0.0.5"));
  EXPECT_TRUE(awaitTask(form.submit()));
  EXPECT_EQ(db_.rows[0].id, "a");
  EXPECT_EQ(db_.rows[0].name, "Front desk");
  EXPECT_TRUE(db_.rows[0].isDefault);
  EXPECT_FALSE(db_.rows[0].port);
  EXPECT_EQ(notes_.back(), "printer.updated.success");

  // No address stored: no test print; a usb printer without a port shows 9100.
  controller_->openEdit(1);
  EXPECT_FALSE(form.canTestPrint());
  EXPECT_EQ(form.port()->text(), QStringLiteral("9100"));
  db_.failSave = true;
  EXPECT_FALSE(awaitTask(form.submit()));
  EXPECT_FALSE(form.isOpen());
  EXPECT_EQ(notes_.back(), "common.error_occurred");
}

TEST_F(PrintersControllerTest, SettingTheDefaultClearsTheOldOneFirst) {
  db_.rows = {stored("a", "A", true), stored("b", "B", false), stored("c", "C", false)};
  start();
  awaitTask(controller_->setDefaultPrinter(*model().at(1)));
  EXPECT_EQ(db_.saves, (std::vector<std::string>{"a:0", "b:1"}));
  EXPECT_TRUE(db_.rows[0].synced);  // every other field unchanged
  EXPECT_EQ(controller_->defaultPrinter()->id, "b");
  EXPECT_TRUE(notes_.empty());

  // A failure stops where it is and says so.
  db_.saves.clear();
  db_.failSaveAfter = 1;
  controller_->requestSetDefault(2);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !notes_.empty(); }, 2000));
  EXPECT_EQ(db_.saves, std::vector<std::string>{"b:0"});
  EXPECT_EQ(notes_, std::vector<std::string>{"common.error_occurred"});
}

TEST_F(PrintersControllerTest, DeletesOnlyAfterConfirmation) {
  db_.rows = {stored("a", "A", true), stored("b", "B", false)};
  start();
  answer_ = false;
  awaitTask(controller_->confirmAndDelete(*model().at(0)));
  EXPECT_EQ(questions_, 1);
  EXPECT_EQ(db_.rows.size(), 2u);
  EXPECT_TRUE(notes_.empty());

  answer_ = true;
  controller_->requestDelete(0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !notes_.empty(); }, 2000));
  EXPECT_EQ(notes_, std::vector<std::string>{"printer.deleted.success"});
  ASSERT_EQ(model().rowCount(), 1);
  EXPECT_EQ(role(0, PrinterListModel::IdRole), QStringLiteral("b"));
  EXPECT_FALSE(controller_->defaultPrinter());  // the default is gone, none stands in
}

TEST_F(PrintersControllerTest, ScanFillsTheDevicesUntilStopped) {
  start();
  spooler_.queues = {QStringLiteral("kitchen")};
  QSignalSpy scanning(controller_.get(), &PrintersController::scanningChanged);
  awaitTask(controller_->startScan());
  EXPECT_TRUE(controller_->scanning());
  DeviceListModel& devices = *controller_->devices();
  ASSERT_TRUE(QTest::qWaitFor([&] { return devices.count() == 1; }, 2000));
  const QModelIndex first = devices.index(0);
  EXPECT_EQ(devices.data(first, DeviceListModel::NameRole), QStringLiteral("kitchen"));
  EXPECT_EQ(devices.data(first, DeviceListModel::TypeLabelRole), QStringLiteral("USB"));

  controller_->stopScan();
  EXPECT_FALSE(controller_->scanning());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !manager_->usbPolling(); }, 2000));
  spooler_.queues = {QStringLiteral("kitchen"), QStringLiteral("bar")};
  QTest::qWait(80);
  EXPECT_EQ(devices.count(), 1);  // the last list stays
  EXPECT_EQ(scanning.count(), 2);

  // A new scan starts from an empty list, then the layer's kept list comes
  // back with its first publish.
  std::vector<int> counts;
  QObject::connect(&devices, &DeviceListModel::countChanged, &devices,
                   [&] { counts.push_back(devices.count()); });
  awaitTask(controller_->startScan());
  ASSERT_GE(counts.size(), 2u);
  EXPECT_EQ(counts[0], 0);
  EXPECT_EQ(counts[1], 1);
  controller_->onStop();
  EXPECT_FALSE(controller_->scanning());
}

TEST_F(PrintersControllerTest, ThePickerOffersTheDevicesOfTheChosenConnectionType) {
  start();
  using discovery::Printer;
  const auto usb = [](const char* queue) {
    return Printer(QString::fromLatin1(queue), ConnectionType::USB, QString::fromLatin1(queue));
  };
  DeviceListModel& found = *controller_->devices();
  found.setDevices({usb("kitchen"),
                    Printer(QStringLiteral("AA:BB"), ConnectionType::BLE, QStringLiteral("MPT-II")),
                    Printer(QStringLiteral("CC:DD"), ConnectionType::BLE, std::nullopt),
                    Printer(QStringLiteral("10.0.0.7"), ConnectionType::NETWORK, QStringLiteral("Net")),
                    usb("bar")});
  PrinterForm& form = *controller_->form();
  DevicePickerModel& picker = *form.devices();
  QAbstractItemModelTester tester(&picker, QAbstractItemModelTester::FailureReportingMode::Fatal);
  const auto addresses = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < picker.count(); ++i) {
      out.push_back(picker.value(i, "address").toString().toStdString());
    }
    return out;
  };

  // A new printer starts on bluetooth: every device that is not USB, in
  // the scan's order.
  controller_->openCreate();
  EXPECT_EQ(addresses(), (std::vector<std::string>{"AA:BB", "CC:DD", "10.0.0.7"}));
  form.setProtocol(PrinterProtocol::usb);
  EXPECT_EQ(addresses(), (std::vector<std::string>{"kitchen", "bar"}));
  form.setProtocol(PrinterProtocol::ethernet);
  EXPECT_EQ(picker.count(), 0);

  // The picker follows a new list from the scan.
  form.setProtocol(PrinterProtocol::usb);
  found.setDevices({usb("bar"), usb("cellar"),
                    Printer(QStringLiteral("AA:BB"), ConnectionType::BLE, QStringLiteral("MPT-II"))});
  EXPECT_EQ(addresses(), (std::vector<std::string>{"bar", "cellar"}));

  // Choosing a queue fills name and address and switches to usb.
  form.name()->setText(QStringLiteral("typed"));
  form.setProtocol(PrinterProtocol::bluetooth);
  form.chooseDevice(0);
  EXPECT_EQ(form.name()->text(), QStringLiteral("MPT-II"));
  EXPECT_EQ(form.address()->text(), QStringLiteral("AA:BB"));
  EXPECT_EQ(form.protocol(), PrinterProtocol::bluetooth);
  form.setProtocol(PrinterProtocol::usb);
  form.chooseDevice(1);
  EXPECT_EQ(form.name()->text(), QStringLiteral("cellar"));
  EXPECT_EQ(form.address()->text(), QStringLiteral("cellar"));
  EXPECT_EQ(form.protocol(), PrinterProtocol::usb);

  // A nameless device keeps the typed name; a network device counts as
  // "any other" and chooses bluetooth.
  found.setDevices({Printer(QStringLiteral("CC:DD"), ConnectionType::BLE, std::nullopt),
                    Printer(QStringLiteral("10.0.0.7"), ConnectionType::NETWORK, QStringLiteral("Net"))});
  form.setProtocol(PrinterProtocol::bluetooth);
  form.name()->setText(QStringLiteral("Bar printer"));
  form.chooseDevice(0);
  EXPECT_EQ(form.name()->text(), QStringLiteral("Bar printer"));
  EXPECT_EQ(form.address()->text(), QStringLiteral("CC:DD"));
  form.setProtocol(PrinterProtocol::usb);
  EXPECT_EQ(picker.count(), 0);
  form.chooseDevice(0);  // nothing there: nothing changes
  EXPECT_EQ(form.address()->text(), QStringLiteral("CC:DD"));
  form.setProtocol(PrinterProtocol::bluetooth);
  form.chooseDevice(1);
  EXPECT_EQ(form.address()->text(), QStringLiteral("10.0.0.7"));
  EXPECT_EQ(form.protocol(), PrinterProtocol::bluetooth);
  form.closeForm();
}

TEST_F(PrintersControllerTest, ScanThatCannotStartSaysSoAndKeepsScanning) {
  start();
  ble_.state = testing::BleAdapterState::poweredOff;
  awaitTask(controller_->startScan());
  EXPECT_EQ(notes_, std::vector<std::string>{"printer.scan_failed"});
  EXPECT_TRUE(controller_->scanning());
  EXPECT_TRUE(manager_->usbPolling());
  controller_->stopScan();
}

TEST_F(PrintersControllerTest, TestPrintOfARow) {
  testing::RawSink sink;
  Printer p = stored("a", "Front", false, PrinterProtocol::ethernet);
  p.address = "127.0.0.1";
  p.port = sink.port();
  db_.rows = {p};
  start();
  controller_->requestTestPrint(0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return notes_.size() == 2; }, 5000));
  EXPECT_EQ(notes_, (std::vector<std::string>{"printer.connecting", "printer.test_print_success"}));
  // One connection from connect to the last byte, none empty before it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return sink.finished() >= 1; }, 5000));
  EXPECT_EQ(sink.connections(), 1);
  EXPECT_TRUE(sink.received(0).contains("Test OK"));
}

}  // namespace
}  // namespace sorvanta
