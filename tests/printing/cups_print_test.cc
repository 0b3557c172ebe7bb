// Printing through a real print server: the test starts its own cupsd, adds
// a raw queue whose device is a TCP listener in the test, finds the queue
// through the discovery layer and prints a receipt to it.
#include <gtest/gtest.h>

#include <QTest>

#include "data/await_task.h"
#include "printing/discovery/cups_spooler.h"
#include "printing/discovery/printer_connector.h"
#include "printing/discovery/qt_ble_adapter.h"
#include "printing/layout_fixture.h"
#include "printing/private_cupsd.h"
#include "printing/raw_sink.h"
#include "printing/receipt_builder.h"
#include "printing/receipt_print_service.h"

namespace sorvanta {
namespace {

using namespace std::chrono_literals;
using discovery::ConnectionType;
using testing::awaitTask;
using testing::LayoutFixture;

class CupsPrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cupsd_.start()) << cupsd_.error().toStdString();
    discovery::ManagerOptions options;
    options.usbPollInterval = 50ms;
    manager_ = std::make_unique<discovery::PrinterManager>(
        std::make_unique<discovery::CupsSpooler>(cupsd_.socketPath()),
        std::make_unique<discovery::QtBleAdapter>(), options);
    connector_ = std::make_unique<discovery::PrinterConnector>(*manager_);
    ReceiptPrintService::Deps deps;
    deps.connector = connector_.get();
    deps.context = [this] { return fx_.context(); };
    deps.notify = [this](SnackType, const char* key, int) { notes_.push_back(key); };
    deps.defaultPrinter = [this] { return defaultPrinter_; };
    service_ = std::make_unique<ReceiptPrintService>(std::move(deps));
  }

  LayoutFixture fx_;
  testing::PrivateCupsd cupsd_;
  std::unique_ptr<discovery::PrinterManager> manager_;
  std::unique_ptr<discovery::PrinterConnector> connector_;
  std::unique_ptr<ReceiptPrintService> service_;
  std::optional<Printer> defaultPrinter_;
  std::vector<std::string> notes_;
};

TEST_F(CupsPrintTest, ListsTheQueueAndPrintsExactlyTheReceiptBytes) {
  discovery::CupsSpooler spooler(cupsd_.socketPath());
  try {
    spooler.queueNames();
    FAIL() << "a server without queues listed some";
  } catch (const discovery::SpoolerError& e) {
    EXPECT_STREQ(e.what(), discovery::kNoQueuesError);
  }

  testing::RawSink printer;
  ASSERT_TRUE(cupsd_.addRawSocketQueue(QStringLiteral("counter_58"), printer.port()))
      << cupsd_.error().toStdString();
  EXPECT_EQ(spooler.queueNames(), std::vector<QString>{QStringLiteral("counter_58")});

  // The queue comes in through USB polling, as the printer form's scan sees it.
  std::vector<discovery::Printer> seen;
  QObject context;
  connector_->devicesStream(&context, [&](const std::vector<discovery::Printer>& d) { seen = d; });
  awaitTask(connector_->startScan({ConnectionType::USB}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !seen.empty(); }, 5000));
  EXPECT_EQ(seen[0].name(), QStringLiteral("counter_58"));
  EXPECT_EQ(seen[0].connectionType(), ConnectionType::USB);
  awaitTask(connector_->stopScan());

  Printer usb = LayoutFixture::printer(PaperSize::mm58, PrinterProtocol::usb);
  usb.address = seen[0].address()->toStdString();
  defaultPrinter_ = usb;
  EXPECT_TRUE(awaitTask(service_->printReceipt(LayoutFixture::sale())));
  const QByteArray expected = ReceiptBuilder::buildSaleReceipt(fx_.context(), LayoutFixture::sale(), usb);
  ASSERT_TRUE(QTest::qWaitFor([&] { return printer.finished() >= 1; }, 15000)) << cupsd_.log().toStdString();
  EXPECT_EQ(printer.received(0), expected);
  EXPECT_TRUE(notes_.empty());

  // The queue deleted since it was configured: the print fails.
  ASSERT_TRUE(cupsd_.deleteQueue(QStringLiteral("counter_58"))) << cupsd_.error().toStdString();
  EXPECT_FALSE(awaitTask(service_->printReceipt(LayoutFixture::sale())));
  EXPECT_EQ(notes_, std::vector<std::string>{"receipt.print_failed"});
}

TEST_F(CupsPrintTest, AServerThatIsGoneFailsQuickly) {
  cupsd_.stop();
  discovery::CupsSpooler spooler(cupsd_.socketPath(), {.connect = 1000ms, .io = 1000ms});
  try {
    spooler.queueNames();
    FAIL() << "no error";
  } catch (const discovery::SpoolerError& e) {
    EXPECT_STREQ(e.what(), discovery::kListingFailedError);
  }
  EXPECT_THROW(spooler.printRawJob(QStringLiteral("counter_58"), QByteArray("x")), discovery::SpoolerError);
}

}  // namespace
}  // namespace sorvanta
