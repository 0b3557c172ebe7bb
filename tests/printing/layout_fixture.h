// A store, a sale and shifts with known texts for the layout tests, read in
// English in a zone of UTC+0, with a small logo file.
#ifndef SORVANTA_TESTS_PRINTING_LAYOUT_FIXTURE_H_
#define SORVANTA_TESTS_PRINTING_LAYOUT_FIXTURE_H_

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <chrono>

#include "app/qt_app.h"
#include "data/time_zone.h"
#include "printing/receipt_context.h"

namespace sorvanta::testing {

using namespace std::chrono;

// 5 January 2025 at the given hour and minute, UTC.
inline Instant jan5(int hour, int minute) {
  return Instant{sys_days{year{2025} / January / 5} + hours{hour} + minutes{minute}};
}

class LayoutFixture {
 public:
  LayoutFixture() : zone_(utc_) {
    qtApp();
    // 2 x 3 pixels: a dot at (0, 0) and at (1, 2).
    QImage logo(2, 3, QImage::Format_RGB32);
    logo.fill(Qt::white);
    logo.setPixel(0, 0, qRgb(0, 0, 0));
    logo.setPixel(1, 2, qRgb(0, 0, 0));
    logoPath_ = dir_.filePath(QStringLiteral("logo.png"));
    logo.save(logoPath_, "PNG");
  }

  // The raster and feed that printLogo writes for the logo above.
  static QByteArray logoBytes() {
    return QByteArray::fromHex("1B3318 1B6101 1B2A21 0200 800000 200000 0A 1B32 1B6100 0A");
  }

  Store store() const {
    Store s;
    s.id = "store-1";
    s.name = "Loja A\xC3\xA7\xC3\xA3o";  // "Loja Ação"
    s.address = "Rua 1";
    s.phone = "555-0100";
    s.email = "shop@example.com";
    s.headerLine = "Welcome!";
    s.currencyCode = "USD";
    s.currencySymbol = "$";
    s.taxName = "IVA";
    s.taxRate = 16;
    s.taxType = TaxType::inclusive;
    s.logoPath = logoPath_.toStdString();
    s.printLogo = true;
    return s;
  }

  static ReceiptContext context(Store store) { return receiptContextFor(std::move(store), QStringLiteral("en")); }
  ReceiptContext context() const { return context(store()); }

  static sorvanta::Printer printer(PaperSize paper, PrinterProtocol protocol) {
    sorvanta::Printer p;
    p.id = "p1";
    p.name = "Counter";
    p.paperSize = paper;
    p.protocol = protocol;
    p.address = "pos";
    return p;
  }

  static Sale sale() {
    Sale s;
    s.saleNumber = "250105-X7Q";
    s.createdAt = jan5(15, 7);
    s.posName = "Till 1";
    s.userName = "Ana";
    s.customerName = "";
    s.items = {
        SaleItem{.itemName = "Coffee", .price = 2.5, .quantity = 2, .discountAmount = 0.5},
        SaleItem{.itemName = "Cheese", .price = 10, .quantity = 1, .fractionQty = 0.5},
        SaleItem{.itemName = "Extra large premium roasted coffee beans", .price = 123456.78,
                 .quantity = 1},
    };
    s.subtotal = 123471.28;
    s.discountTotal = 0.5;
    s.taxTotal = 17030.52;
    s.total = 123470.78;
    s.payments = {PaymentSummary{.type = "cash", .name = "Cash", .amount = 123500}};
    s.amountReceived = 123500;
    s.change = 29.22;
    return s;
  }

  static CashRegister closedShift() {
    CashRegister c;
    c.posName = "Till 1";
    c.userName = "Ana";
    c.closedByUserName = "Bia";
    c.status = ShiftStatus::closed;
    c.openedAt = jan5(8, 0);
    c.closedAt = jan5(16, 30);
    c.initialCash = 100;
    c.totalSales = 1250.5;
    c.salesCount = 17;
    c.totalDiscounts = 12.25;
    c.payments = {PaymentSummary{.type = "cash", .name = "Cash", .amount = 800.5},
                  PaymentSummary{.type = "card", .name = "Card", .amount = 450}};
    c.cashInAmount = 50;
    c.cashOutAmount = 20;
    c.expectedCash = 930.5;
    c.actualCash = 930.5;
    c.difference = 0;
    c.closeNote = "All good";
    return c;
  }

  static CashRegister openShift() {
    CashRegister c;
    c.posName = "";
    c.userName = "Ana";
    c.status = ShiftStatus::open;
    c.openedAt = jan5(8, 0);
    c.initialCash = 100;
    c.expectedCash = 100;
    return c;
  }

 private:
  FixedOffsetTimeZone utc_{seconds{0}};
  ScopedTimeZone zone_;
  QTemporaryDir dir_;
  QString logoPath_;
};

}  // namespace sorvanta::testing

#endif  // SORVANTA_TESTS_PRINTING_LAYOUT_FIXTURE_H_
