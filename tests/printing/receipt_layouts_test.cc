// The sale receipt, the test ticket and the shift report, compared with
// streams written out from the command table and the layouts' own texts,
// and with golden files (tests/printing/golden/README.md) for the rest.
#include "printing/receipt_layouts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "data/clock.h"
#include "printing/escpos_bytes.h"
#include "printing/layout_fixture.h"
#include "printing/receipt_builder.h"

namespace sorvanta {
namespace {

using testing::Escpos;
using testing::hexOf;
using testing::jan5;
using testing::LayoutFixture;
using namespace std::chrono;

QString L(const char* latin1) { return QString::fromLatin1(latin1); }

// Compares with the golden file `name`; SORVANTA_UPDATE_GOLDEN=1 rewrites it.
void expectGolden(const QByteArray& bytes, const char* name) {
  const QString path = QStringLiteral(SORVANTA_PRINTING_GOLDEN_DIR "/") + QString::fromLatin1(name);
  QFile file(path);
  if (qEnvironmentVariableIsSet("SORVANTA_UPDATE_GOLDEN")) {
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return;
  }
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  EXPECT_EQ(hexOf(bytes), hexOf(file.readAll())) << name;
}

class LayoutTest : public ::testing::Test {
 protected:
  LayoutFixture fx_;
};

TEST_F(LayoutTest, SaleReceiptOn58mmWithLogoDiscountsInclusiveTaxAndChange) {
  const QByteArray bytes = ReceiptBuilder::buildSaleReceipt(
      fx_.context(), LayoutFixture::sale(), LayoutFixture::printer(PaperSize::mm58, PrinterProtocol::usb));
  const int w = 32;
  Escpos e;
  e.init().append(LayoutFixture::logoBytes());
  e.title(L("Loja A\xE7\xE3o")).feed();
  e.centred(L("Rua 1")).centred(L("555-0100 | shop@example.com")).centred(L("Welcome!"));
  e.rule('=', w);
  e.boldCols(L("Receipt"), L("#250105-X7Q"), w);
  e.cols(L("Date"), L("Jan 5, 2025 3:07 PM"), w);
  e.cols(L("Terminal"), L("Till 1"), w);
  e.cols(L("Served by"), L("Ana"), w);
  e.cols(L("Customer"), QString(), w);
  e.rule('-', w);
  e.boldCols(L("Item"), L("Qty   Total"), w);
  e.rule('-', w);
  e.cols(L("Coffee"), L("x2  $4.50"), w).line(L("  discount: -$0.50"));
  e.cols(L("Cheese"), L("x0.5000  $10.00"), w);
  e.line(L("Extra large pr.. x1  $123,456.78"));
  e.rule('-', w);
  e.cols(L("Subtotal"), L("$123,471.28"), w);
  e.cols(L("Discount"), L("-$0.50"), w);
  e.cols(L("IVA (16.0% incl.)"), L("$17,030.52"), w);
  e.rule('=', w).title(L("$123,470.78")).rule('=', w);
  e.cols(L("Cash"), L("$123,500.00"), w);
  e.cols(L("Amount Received"), L("$123,500.00"), w);
  e.boldCols(L("Change"), L("$29.22"), w);
  e.feed().rule('-', w).centred(L("Thank you for your purchase!"));
  e.cut().drawer();
  EXPECT_EQ(hexOf(bytes), hexOf(e.bytes()));

  // A reprint is the same receipt ending at the cut: no drawer kick.
  const QByteArray reprint = ReceiptBuilder::buildSaleReceipt(
      fx_.context(), LayoutFixture::sale(),
      LayoutFixture::printer(PaperSize::mm58, PrinterProtocol::usb), /*isReprint=*/true);
  EXPECT_EQ(hexOf(reprint), hexOf(e.bytes().chopped(5)));
  EXPECT_TRUE(reprint.endsWith(QByteArray::fromHex("1D564101")));
}

TEST_F(LayoutTest, SaleReceiptOn80mmWithExclusiveTaxAndFooter) {
  Store store = fx_.store();
  store.taxType = TaxType::exclusive;
  store.taxName = "";
  store.footerLine = "See you soon";
  store.phone.reset();
  Sale sale = LayoutFixture::sale();
  sale.posName = "";
  sale.customerName.reset();
  const QByteArray bytes = ReceiptBuilder::buildSaleReceipt(
      LayoutFixture::context(store), sale,
      LayoutFixture::printer(PaperSize::mm80, PrinterProtocol::ethernet));
  // Lines the layout rules give, written out by hand.
  for (const QByteArray& part : {
           Escpos().rule('=', 48).bytes(),
           Escpos().centred(L("shop@example.com")).bytes(),
           Escpos().cols(L(" (16.0%)"), L("$17,030.52"), 48).bytes(),
           Escpos().line(L("Extra large premium roasted co.. x1  $123,456.78")).bytes(),
           Escpos().centred(L("See you soon")).cut().drawer().bytes(),
       }) {
    EXPECT_TRUE(bytes.contains(part)) << hexOf(part);
  }
  EXPECT_TRUE(bytes.startsWith(QByteArray::fromHex("1B40") + LayoutFixture::logoBytes()));
  EXPECT_FALSE(bytes.contains("Terminal"));
  EXPECT_FALSE(bytes.contains("Customer"));
  expectGolden(bytes, "sale_receipt_80mm.bin");
}

TEST_F(LayoutTest, LogoOnlyForCablePrintersWithPrintLogoOn) {
  const Sale sale = LayoutFixture::sale();
  const QByteArray raster = QByteArray::fromHex("1B2A21");
  auto receipt = [&](const Store& store, PrinterProtocol protocol) {
    return ReceiptBuilder::buildSaleReceipt(LayoutFixture::context(store), sale,
                                            LayoutFixture::printer(PaperSize::mm58, protocol));
  };
  Store noLogo = fx_.store();
  noLogo.printLogo = false;
  EXPECT_FALSE(receipt(fx_.store(), PrinterProtocol::bluetooth).contains(raster));
  EXPECT_TRUE(receipt(fx_.store(), PrinterProtocol::ethernet).contains(raster));
  EXPECT_FALSE(receipt(noLogo, PrinterProtocol::usb).contains(raster));
  EXPECT_FALSE(receipt(noLogo, PrinterProtocol::ethernet).contains(raster));
}

TEST_F(LayoutTest, SaleWithoutPaymentsHasNoPaymentLines) {
  Sale sale = LayoutFixture::sale();
  sale.payments.clear();
  sale.amountReceived = 0;
  sale.change = 0;
  sale.discountTotal = 0;
  sale.taxTotal = 0;
  sale.items = {SaleItem{.itemName = "Tea", .price = 1.25, .quantity = 3}};
  const QByteArray bytes = ReceiptBuilder::buildSaleReceipt(
      fx_.context(), sale, LayoutFixture::printer(PaperSize::mm58, PrinterProtocol::bluetooth));
  Escpos tail;
  tail.cols(L("Tea"), L("x3  $3.75"), 32).rule('-', 32);
  tail.cols(L("Subtotal"), L("$123,471.28"), 32);
  tail.rule('=', 32).title(L("$123,470.78")).rule('=', 32);
  tail.feed().rule('-', 32).centred(L("Thank you for your purchase!")).cut().drawer();
  EXPECT_TRUE(bytes.endsWith(tail.bytes())) << hexOf(bytes.right(tail.bytes().size()));
}

TEST_F(LayoutTest, TestTicketOn80mm) {
  ManualClock clock(jan5(9, 41));
  ScopedClock scoped(clock);
  const QByteArray bytes = buildTestTicket(fx_.context(), PaperSize::mm80);
  Escpos e;
  e.init();
  e.centre().boldOn().line(L("LOJA A\xC7\xC3O")).boldOff().left();
  e.centred(L("Test Print"));
  e.rule('=', 48);
  e.cols(L("Paper Size"), L("80mm"), 48);
  e.cols(L("Date"), L("Jan 5, 2025 9:41 AM"), 48);
  e.rule('-', 48);
  e.title(L("Test OK"));
  e.rule('=', 48);
  e.cut();
  EXPECT_EQ(hexOf(bytes), hexOf(e.bytes()));
  EXPECT_TRUE(buildTestTicket(fx_.context(), PaperSize::mm58)
                  .contains(Escpos().cols(L("Paper Size"), L("58mm"), 32).bytes()));
}

TEST_F(LayoutTest, ClosedShiftReport) {
  const QByteArray bytes = buildShiftReport(fx_.context(), LayoutFixture::closedShift(),
                                            LayoutFixture::printer(PaperSize::mm58, PrinterProtocol::usb));
  const int w = 32;
  Escpos e;
  e.init().append(LayoutFixture::logoBytes());
  e.title(L("Loja A\xE7\xE3o")).feed().centred(L("Shift Close Report")).rule('=', w);
  e.section(L("SHIFT INFORMATION"));
  e.cols(L("Terminal"), L("Till 1"), w);
  e.cols(L("Opened by"), L("Ana  8:00 AM"), w);
  e.cols(L("Closed by"), L("Bia  4:30 PM"), w);
  e.cols(L("Duration"), L("8h 30m"), w);
  e.rule('-', w);
  e.section(L("SALES SUMMARY"));
  e.boldCols(L("Total Sales"), L("$1,250.50"), w);
  e.cols(L("Sales Count"), L("17"), w);
  e.cols(L("Total Discounts"), L("-$12.25"), w);
  e.rule('-', w);
  e.section(L("PAYMENT SUMMARY"));
  e.cols(L("Cash"), L("$800.50"), w).cols(L("Card"), L("$450.00"), w).rule('-', w);
  e.section(L("CASH SUMMARY"));
  e.cols(L("Starting Cash"), L("$100.00"), w);
  e.cols(L("Cash In"), L("+$50.00"), w);
  e.cols(L("Cash Out"), L("-$20.00"), w);
  e.boldCols(L("Expected Cash"), L("$930.50"), w);
  e.cols(L("Actual Cash"), L("$930.50"), w);
  e.boldCols(L("Difference"), L("+$0.00"), w);
  e.line(L("Note (optional): All good"));
  e.rule('=', w);
  e.centred(L("Jan 5, 2025 4:30 PM"));
  e.cut();
  EXPECT_EQ(hexOf(bytes), hexOf(e.bytes()));
  expectGolden(bytes, "shift_report_closed_58mm.bin");

  CashRegister shortfall = LayoutFixture::closedShift();
  shortfall.difference = -5;
  shortfall.payments.clear();
  const QByteArray shortBytes = buildShiftReport(
      fx_.context(), shortfall, LayoutFixture::printer(PaperSize::mm58, PrinterProtocol::bluetooth));
  EXPECT_TRUE(shortBytes.contains(Escpos().boldCols(L("Difference"), L("-$5.00"), w).bytes()));
  EXPECT_FALSE(shortBytes.contains("PAYMENT SUMMARY"));
  EXPECT_FALSE(shortBytes.contains(QByteArray::fromHex("1B2A21")));  // no logo over Bluetooth
  // Without the payment section its separator goes too.
  EXPECT_TRUE(shortBytes.contains(Escpos().cols(L("Total Discounts"), L("-$12.25"), w)
                                      .rule('-', w).section(L("CASH SUMMARY")).bytes()));

  // The refunds made in the shift, stored at its close, and its net sales.
  CashRegister refunded = LayoutFixture::closedShift();
  refunded.refundsCount = 2;
  refunded.refundsTotal = 33.05;
  const QByteArray refundBytes = buildShiftReport(
      fx_.context(), refunded, LayoutFixture::printer(PaperSize::mm58, PrinterProtocol::usb));
  EXPECT_TRUE(refundBytes.contains(Escpos()
                                       .cols(L("Total Discounts"), L("-$12.25"), w)
                                       .cols(L("Total Refunds"), L("-$33.05"), w)
                                       .boldCols(L("Net Sales"), L("$1,217.45"), w)
                                       .rule('-', w)
                                       .bytes()));
}

TEST_F(LayoutTest, OpenShiftReportRunsToNow) {
  ManualClock clock(jan5(10, 45) + seconds{59});
  ScopedClock scoped(clock);
  const QByteArray bytes = buildShiftReport(fx_.context(), LayoutFixture::openShift(),
                                            LayoutFixture::printer(PaperSize::mm80, PrinterProtocol::usb));
  EXPECT_TRUE(bytes.contains(Escpos().cols(L("Terminal"), QString(), 48).bytes()));
  EXPECT_TRUE(bytes.contains(Escpos().cols(L("Duration"), L("2h 45m"), 48).bytes()));
  for (const char* absent : {"Closed by", "Actual Cash", "Difference", "Note", "Total Discounts",
                             "PAYMENT SUMMARY", "Cash In", "Cash Out"}) {
    EXPECT_FALSE(bytes.contains(absent)) << absent;
  }
  // No closing date: the double rule goes straight to the cut.
  EXPECT_TRUE(bytes.endsWith(Escpos().rule('=', 48).cut().bytes()));
  expectGolden(bytes, "shift_report_open_80mm.bin");
}

TEST(ShiftDurationTest, CutToWholeMinutes) {
  const Instant start = jan5(8, 0);
  const std::vector<std::pair<microseconds, const char*>> cases = {
      {minutes{0}, "0m"},
      {minutes{45}, "45m"},
      {minutes{59} + seconds{59}, "59m"},
      {minutes{60}, "1h 0m"},
      {hours{2} + minutes{5} + seconds{30}, "2h 5m"},
      {hours{26} + minutes{1}, "26h 1m"},
  };
  for (const auto& [span, text] : cases) {
    EXPECT_EQ(formatShiftDuration(start, start + span), QString::fromLatin1(text)) << text;
  }
  CashRegister closed;
  closed.openedAt = start;
  closed.closedAt = start + minutes{90};
  EXPECT_EQ(formatShiftDuration(closed), QStringLiteral("1h 30m"));
}

}  // namespace
}  // namespace sorvanta
