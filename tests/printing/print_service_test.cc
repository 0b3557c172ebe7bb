// The print service end to end on a real discovery layer: network printers
// are real TCP listeners, print queues an in-memory print system. Every
// failure must answer false with the error notification, never a success.
#include "printing/receipt_print_service.h"

#include <gtest/gtest.h>

#include <QTest>

#include "data/await_task.h"
#include "printing/discovery/printer_connector.h"
#include "printing/discovery_fakes.h"
#include "printing/layout_fixture.h"
#include "printing/raw_sink.h"
#include "printing/receipt_builder.h"
#include "printing/receipt_context.h"

namespace sorvanta {
namespace {

using namespace std::chrono_literals;
using discovery::ConnectionType;
using testing::awaitTask;
using testing::LayoutFixture;
using testing::RawSink;

struct Note {
  SnackType type;
  std::string key;
  int seconds;
  friend bool operator==(const Note&, const Note&) = default;
};

void PrintTo(const Note& n, std::ostream* os) {
  *os << enumName(n.type) << " " << n.key << " " << n.seconds << "s";
}

class PrintServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    discovery::ManagerOptions options;
    options.network.connect = 2000ms;
    options.network.write = 500ms;
    options.bleConnectTimeout = 100ms;
    options.bleWriteTimeout = 100ms;
    manager_ = std::make_unique<discovery::PrinterManager>(
        std::make_unique<testing::FakeSpooler>(&spooler_), std::make_unique<testing::FakeBle>(&ble_),
        options);
    connector_ = std::make_unique<discovery::PrinterConnector>(*manager_);
    ReceiptPrintService::Deps deps;
    deps.connector = connector_.get();
    deps.context = [this] {
      if (!hasStore_) throw NoCurrentStoreError();
      return fx_.context();
    };
    deps.notify = [this](SnackType type, const char* key, int seconds) {
      notes_.push_back({type, key, seconds});
    };
    deps.defaultPrinter = [this] { return defaultPrinter_; };
    service_ = std::make_unique<ReceiptPrintService>(std::move(deps));
  }

  static Printer networkPrinter(quint16 port) {
    Printer p = LayoutFixture::printer(PaperSize::mm80, PrinterProtocol::ethernet);
    p.address = "127.0.0.1";
    p.port = port;
    return p;
  }

  // A Bluetooth printer "pos" that connects and takes writes with
  // response, then whatever `arrange` changes.
  std::function<std::optional<Printer>()> bluetooth(
      std::function<void(testing::FakeBleState&)> arrange = {}) {
    return [this, arrange] {
      ble_.connected.clear();
      ble_.connectScript = {{QStringLiteral("pos"), testing::FakeConnect::connects}};
      ble_.services = {discovery::BleService{
          QStringLiteral("svc"), {discovery::BleCharacteristic{QStringLiteral("chr"), true, false}}}};
      ble_.failWriteAt = -1;
      ble_.writes.clear();
      if (arrange) arrange(ble_);
      return std::optional<Printer>(LayoutFixture::printer(PaperSize::mm58, PrinterProtocol::bluetooth));
    };
  }

  QByteArray bluetoothBytes() const {
    QByteArray sent;
    for (const testing::FakeWrite& w : ble_.writes) sent += w.bytes;
    return sent;
  }

  // A port on which nothing listens.
  static quint16 closedPort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 port = s.serverPort();
    s.close();
    return port;
  }

  LayoutFixture fx_;
  testing::FakeSpoolerState spooler_;
  testing::FakeBleState ble_;
  std::unique_ptr<discovery::PrinterManager> manager_;
  std::unique_ptr<discovery::PrinterConnector> connector_;
  std::unique_ptr<ReceiptPrintService> service_;
  std::optional<Printer> defaultPrinter_;
  bool hasStore_ = true;
  std::vector<Note> notes_;
};

TEST_F(PrintServiceTest, DeviceOfEachProtocol) {
  Printer usb = LayoutFixture::printer(PaperSize::mm58, PrinterProtocol::usb);
  usb.address = "kitchen";
  const discovery::Printer q = ReceiptPrintService::deviceFor(usb);
  EXPECT_EQ(q.connectionType(), ConnectionType::USB);
  EXPECT_EQ(q.address(), QStringLiteral("kitchen"));
  EXPECT_EQ(q.name(), QStringLiteral("kitchen"));  // the queue, not the label

  Printer eth = networkPrinter(9101);
  const discovery::Printer n = ReceiptPrintService::deviceFor(eth);
  EXPECT_EQ(n.connectionType(), ConnectionType::NETWORK);
  EXPECT_EQ(n.name(), QStringLiteral("Counter"));
  EXPECT_EQ(n.port(), 9101);
  eth.port.reset();
  EXPECT_EQ(ReceiptPrintService::deviceFor(eth).port(), 9100);

  const discovery::Printer b =
      ReceiptPrintService::deviceFor(LayoutFixture::printer(PaperSize::mm58, PrinterProtocol::bluetooth));
  EXPECT_EQ(b.connectionType(), ConnectionType::BLE);
  EXPECT_EQ(b.address(), QStringLiteral("pos"));
}

// Each print is one connection from connect to its last byte: the printer
// never sees an empty connection before it.
TEST_F(PrintServiceTest, NetworkPrinterReceivesExactlyTheReceiptOnOneConnection) {
  RawSink sink;
  defaultPrinter_ = networkPrinter(sink.port());
  EXPECT_TRUE(awaitTask(service_->printReceipt(LayoutFixture::sale())));
  const QByteArray expected =
      ReceiptBuilder::buildSaleReceipt(fx_.context(), LayoutFixture::sale(), *defaultPrinter_);
  ASSERT_TRUE(QTest::qWaitFor([&] { return sink.finished() >= 1; }, 5000));
  EXPECT_EQ(sink.connections(), 1);
  EXPECT_EQ(sink.received(0), expected);
  EXPECT_TRUE(notes_.empty());

  // A reprint ends at the cut: no drawer kick.
  EXPECT_TRUE(awaitTask(service_->printReceipt(LayoutFixture::sale(), /*isReprint=*/true)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return sink.finished() >= 2; }, 5000));
  EXPECT_EQ(sink.connections(), 2);
  EXPECT_EQ(sink.received(1), expected.chopped(5));
}

// Two prints that overlap each keep their own connection.
TEST_F(PrintServiceTest, OverlappingPrintsToOnePrinterEachKeepTheirConnection) {
  RawSink sink;
  const Printer printer = networkPrinter(sink.port());
  const QByteArray first(20000, 'a');
  const QByteArray second(30000, 'b');
  QCoro::Task<bool> a = service_->sendToPrinter(printer, first);
  QCoro::Task<bool> b = service_->sendToPrinter(printer, second);
  EXPECT_TRUE(awaitTask(std::move(a)));
  EXPECT_TRUE(awaitTask(std::move(b)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return sink.finished() >= 2; }, 5000));
  EXPECT_EQ(sink.connections(), 2);
  std::vector<QByteArray> got = {sink.received(0), sink.received(1)};
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<QByteArray>{first, second}));
  EXPECT_TRUE(notes_.empty());
}

TEST_F(PrintServiceTest, ShiftReportGoesToTheDefaultPrinter) {
  EXPECT_FALSE(awaitTask(service_->printShiftReport(LayoutFixture::closedShift())));
  EXPECT_EQ(notes_, (std::vector<Note>{{SnackType::error, "receipt.no_default_printer", 3}}));
  spooler_.queues = {QStringLiteral("pos")};
  defaultPrinter_ = LayoutFixture::printer(PaperSize::mm58, PrinterProtocol::usb);
  EXPECT_TRUE(awaitTask(service_->printShiftReport(LayoutFixture::closedShift())));
  ASSERT_EQ(spooler_.jobs.size(), 1u);
  EXPECT_EQ(spooler_.jobs[0].first, QStringLiteral("pos"));
  EXPECT_EQ(spooler_.jobs[0].second,
            buildShiftReport(fx_.context(), LayoutFixture::closedShift(), *defaultPrinter_));
}

TEST_F(PrintServiceTest, FailuresAnswerFalseWithTheNotification) {
  RawSink resetting(RawSink::Mode::resetAfterFirstRead);
  RawSink stalled(RawSink::Mode::neverRead);
  // More than every socket buffer between the two ends can hold.
  const QByteArray big(48 * 1024 * 1024, 'x');
  struct Case {
    const char* what;
    std::function<std::optional<Printer>()> printer;
    QByteArray payload;  // empty: a sale receipt through printReceipt
    const char* key;
  };
  const std::vector<Case> cases = {
      {"no default printer", [] { return std::nullopt; }, {}, "receipt.no_default_printer"},
      {"USB printer without an address",
       [] {
         Printer p = LayoutFixture::printer(PaperSize::mm58, PrinterProtocol::usb);
         p.address.reset();
         return p;
       },
       {}, "receipt.print_failed"},
      {"network printer without an address",
       [] {
         Printer p = networkPrinter(9100);
         p.address.reset();
         return p;
       },
       {}, "receipt.print_failed"},
      {"refused connection", [] { return networkPrinter(closedPort()); }, {}, "receipt.print_failed"},
      {"missing queue", [] { return LayoutFixture::printer(PaperSize::mm58, PrinterProtocol::usb); },
       {}, "receipt.print_failed"},
      {"Bluetooth printer that does not connect",
       bluetooth([](auto& s) { s.connectScript.clear(); }), {}, "receipt.print_failed"},
      {"Bluetooth printer that never says it is connected",
       bluetooth([](auto& s) { s.connectScript[QStringLiteral("pos")] = testing::FakeConnect::connectsSilently; }),
       {}, "receipt.print_failed"},
      {"Bluetooth printer without a characteristic that takes writes with response",
       bluetooth([](auto& s) {
         s.services = {discovery::BleService{
             QStringLiteral("svc"), {discovery::BleCharacteristic{QStringLiteral("chr"), false, true}}}};
       }),
       {}, "receipt.print_failed"},
      {"Bluetooth printer that refuses a write", bluetooth([](auto& s) { s.failWriteAt = 1; }), {},
       "receipt.print_failed"},
      {"Bluetooth printer that never confirms a write",
       bluetooth([](auto& s) { s.writeGate.open = false; }), {}, "receipt.print_failed"},
      {"short write: the printer resets the connection",
       [&] { return networkPrinter(resetting.port()); }, big, "receipt.print_failed"},
      {"short write: the printer stops reading", [&] { return networkPrinter(stalled.port()); },
       big, "receipt.print_failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    notes_.clear();
    defaultPrinter_ = c.printer();
    const bool answer = c.payload.isEmpty()
                            ? awaitTask(service_->printReceipt(LayoutFixture::sale()))
                            : awaitTask(service_->sendToPrinter(*defaultPrinter_, c.payload));
    EXPECT_FALSE(answer);
    EXPECT_EQ(notes_, (std::vector<Note>{{SnackType::error, c.key, 3}}));
    EXPECT_TRUE(ble_.settle());
  }
  EXPECT_TRUE(spooler_.jobs.empty());
}

TEST_F(PrintServiceTest, BluetoothPrinterGetsTheWholeReceiptWithoutTheLogo) {
  ASSERT_TRUE(fx_.context().store.printLogo);
  defaultPrinter_ = bluetooth()();
  EXPECT_TRUE(awaitTask(service_->printReceipt(LayoutFixture::sale())));
  EXPECT_TRUE(notes_.empty());
  const QByteArray expected =
      ReceiptBuilder::buildSaleReceipt(fx_.context(), LayoutFixture::sale(), *defaultPrinter_);
  EXPECT_EQ(bluetoothBytes(), expected);
  EXPECT_FALSE(expected.contains(LayoutFixture::logoBytes()));
  EXPECT_EQ(ble_.writes.size(), static_cast<size_t>((expected.size() + 46) / 47));
  // The printer is let go once the receipt is out.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !ble_.connected[QStringLiteral("pos")]; }, 5000));

  // A test print says it went through only once it did. Its ticket shows
  // the time, held still so the comparison cannot straddle a minute.
  ManualClock clock(testing::jan5(9, 0));
  ScopedClock scoped(clock);
  notes_.clear();
  bluetooth()();
  awaitTask(service_->testPrint(*defaultPrinter_));
  EXPECT_EQ(notes_, (std::vector<Note>{{SnackType::info, "printer.connecting", 2},
                                       {SnackType::success, "printer.test_print_success", 2}}));
  EXPECT_EQ(bluetoothBytes(), buildTestTicket(fx_.context(), PaperSize::mm58));
  notes_.clear();
  bluetooth([](auto& s) { s.services.clear(); })();
  awaitTask(service_->testPrint(*defaultPrinter_));
  EXPECT_EQ(notes_, (std::vector<Note>{{SnackType::info, "printer.connecting", 2},
                                       {SnackType::error, "printer.test_print_failed", 3}}));
}

TEST_F(PrintServiceTest, TestPrintReportsOnlyWhatReachedThePrinter) {
  ManualClock clock(testing::jan5(9, 0));
  ScopedClock scoped(clock);
  RawSink sink;
  awaitTask(service_->testPrint(networkPrinter(sink.port())));
  EXPECT_EQ(notes_, (std::vector<Note>{{SnackType::info, "printer.connecting", 2},
                                       {SnackType::success, "printer.test_print_success", 2}}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return sink.finished() >= 1; }, 5000));
  EXPECT_EQ(sink.connections(), 1);
  EXPECT_EQ(sink.received(0), buildTestTicket(fx_.context(), PaperSize::mm80));

  notes_.clear();
  awaitTask(service_->testPrint(networkPrinter(closedPort())));
  EXPECT_EQ(notes_, (std::vector<Note>{{SnackType::info, "printer.connecting", 2},
                                       {SnackType::error, "printer.test_print_failed", 3}}));

  notes_.clear();
  hasStore_ = false;
  awaitTask(service_->testPrint(networkPrinter(sink.port())));
  EXPECT_EQ(notes_, (std::vector<Note>{{SnackType::info, "printer.connecting", 2},
                                       {SnackType::error, "printer.test_print_failed", 3}}));
}

TEST_F(PrintServiceTest, ReceiptWithoutStoreFailsToTheCaller) {
  hasStore_ = false;
  spooler_.queues = {QStringLiteral("pos")};
  defaultPrinter_ = LayoutFixture::printer(PaperSize::mm58, PrinterProtocol::usb);
  EXPECT_THROW(awaitTask(service_->printReceipt(LayoutFixture::sale())), NoCurrentStoreError);
  EXPECT_TRUE(spooler_.jobs.empty());
}

}  // namespace
}  // namespace sorvanta
