// The sales history through the real window, on real boxes in a temporary
// HOME: the owner finds a sale by its number, opens its details, reprints
// it on a TCP printer of the test, gives back one line in part, then the
// rest of it, then the last line, and exports the sales. With
// SORVANTA_SHOTS_DIR set it saves the page (with filters), the details and
// the partial refund dialog in both themes at 1024 x 700 and 1366 x 768.
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>
#include <memory>

#include "app/app_shell.h"
#include "app/core/controller_registry.h"
#include "app/core/file_dialog_service.h"
#include "app/core/notification_center.h"
#include "app/core/ui_text.h"
#include "app/data_wiring.h"
#include "app/journey/journey_app.h"
#include "app/journey/journey_fixtures.h"
#include "app/journey/journey_window.h"
#include "data/catalog_repositories.h"
#include "data/offline_db.h"
#include "data/record_id.h"
#include "data/sales_repositories.h"
#include "data/setup_repositories.h"
#include "printing/raw_sink.h"
#include "sales/sales_history_controller.h"
#include "spreadsheets/xlsx_reader.h"

namespace sorvanta {
namespace {

constexpr int kWaitMs = 8000;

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

  Sale sale;
  Item bread;

 private:
  Harness() : JourneyApp(kWaitMs, /*settleMs=*/400), printer_(std::make_unique<testing::RawSink>()) {
    QCoro::waitFor(saveFixture());
  }

  // A store, its owner with an open shift on a terminal, a tracked
  // product, a printer on the test's listener, and a few sales, one of
  // them with 3 breads and a bag.
  QCoro::Task<void> saveFixture() {
    const testing::StoreAndOwner fixture = co_await testing::saveStoreAndOwner();
    const Store& store = fixture.store;
    const User& owner = fixture.owner;
    POSDevice terminal{.id = generateId(), .name = "Caixa 1", .storeId = store.id,
                       .isActive = true, .createdAt = now()};
    co_await POSDeviceRepository::save(terminal);
    CashRegister shift{.id = generateId(), .storeId = store.id, .posId = terminal.id,
                       .posName = terminal.name, .userId = owner.id, .userName = owner.name,
                       .initialCash = 100, .status = ShiftStatus::open, .openedAt = now()};
    co_await ShiftRepository::save(shift);
    bread = Item{.id = generateId(), .storeId = store.id, .name = "Pão Francês", .price = 2.5,
                 .stock = 40, .trackStock = true, .isActive = true, .createdAt = now()};
    co_await ItemRepository::save(bread);
    Printer printer{.id = generateId(), .storeId = store.id, .name = "Balcão",
                    .protocol = PrinterProtocol::ethernet, .paperSize = PaperSize::mm80,
                    .address = std::string("127.0.0.1"), .port = printer_->port(),
                    .isDefault = true, .createdAt = now()};
    co_await PrinterRepository::save(printer);
    const char* cashiers[] = {"Olga Souza", "Ana Prado", "Rui Matos"};
    for (int i = 0; i < 12; ++i) {
      Sale s{.id = generateId(), .saleNumber = "261217-" + std::string(1, char('A' + i)) + "Q" +
                                              std::to_string(i % 10),
             .storeId = store.id, .shiftId = shift.id, .userId = owner.id,
             .userName = cashiers[i % 3], .posId = terminal.id, .posName = terminal.name,
             .status = i % 5 == 3 ? SaleStatus::refunded : SaleStatus::paid, .createdAt = now()};
      s.items = {SaleItem{.id = generateId(), .productId = bread.id, .itemName = bread.name,
                          .price = 2.5, .quantity = 1 + i % 3}};
      s.subtotal = s.total = 2.5 * double(1 + i % 3);
      s.payments = {{.type = "cash", .name = "Dinheiro", .amount = s.total}};
      s.amountReceived = s.total;
      co_await SaleRepository::save(s);
    }
    sale = Sale{.id = generateId(), .saleNumber = "261217-X7K", .storeId = store.id,
                .shiftId = shift.id, .userId = owner.id, .userName = owner.name,
                .posId = terminal.id, .posName = terminal.name, .status = SaleStatus::paid,
                .createdAt = now()};
    sale.items = {SaleItem{.id = generateId(), .productId = bread.id, .itemName = bread.name,
                           .price = 2.5, .quantity = 3},
                  SaleItem{.id = generateId(), .productId = "", .itemName = "Sacola", .price = 0.5,
                           .quantity = 1}};
    sale.subtotal = sale.total = 8.0;
    sale.payments = {{.type = "cash", .name = "Dinheiro", .amount = 8.0}};
    sale.amountReceived = 10.0;
    sale.change = 2.0;
    co_await SaleRepository::save(sale);
  }

  static inline Harness* instance_ = nullptr;
  std::unique_ptr<testing::RawSink> printer_;
};

const ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(
    new testing::ShutdownAfterTests<&Harness::shutdown>);

int statusShown(Harness& h, const std::string& number) {
  QQuickItem* badge = h.find(("statusBadge_" + number).c_str());
  return badge ? badge->property("status").toInt() : -1;
}

TEST(SalesJourney, FindDetailsReprintRefundInPartsAndExport) {
  Harness& h = Harness::get();
  const std::string n = h.sale.saleNumber;
  h.signIn("1234");
  h.click("nav_5");
  ASSERT_TRUE(h.waitShown("salesHistoryPage"));
  ASSERT_TRUE(h.waitShown(("saleRow_" + n).c_str()));
  h.shoot("sales_history");
  h.click("statusChip_2");  // refunded
  ASSERT_TRUE(h.waitShown(("saleRow_" + n).c_str(), false));
  h.shoot("sales_history_refunded");
  h.click("statusChip_0");
  ASSERT_TRUE(h.waitShown(("saleRow_" + n).c_str()));

  // Find it by its number, typed.
  h.click("salesSearch");
  h.window().typeText("x7k");
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        auto* c = ControllerRegistry::instance().find<SalesHistoryController>();
        return c && c->salesModel()->count() == 1 && h.find(("saleRow_" + n).c_str());
      },
      kWaitMs));
  h.shoot("sales_history_search");

  // Its details, and a reprint that never opens the drawer.
  h.click(("details_" + n).c_str());
  QQuickItem* details = h.window().waitPopupOpened("saleDetailsDialog");
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(h.find("detailsStatus", details)->property("value").toString(),
            uiText(QStringLiteral("sale.status_paid")));  // its label, not the stored name
  EXPECT_EQ(h.find("lineQuantity_0", details)->property("text").toString(), QStringLiteral("3 x R$2.50"));
  h.shoot("sale_details");
  h.click("detailsPrintButton", details);
  testing::RawSink& sink = h.printer();
  ASSERT_TRUE(QTest::qWaitFor([&] { return sink.finished() >= 1; }, kWaitMs));
  const QByteArray bytes = sink.received(0);
  EXPECT_TRUE(bytes.endsWith(QByteArray("\x1D\x56\x41\x01", 4))) << "ends at the cut";
  EXPECT_FALSE(bytes.contains(QByteArray("\x1B\x70", 2))) << "no drawer kick";
  EXPECT_TRUE(h.window().popupShown("saleDetailsDialog")) << "printing leaves it open";
  h.click("detailsCloseButton", details);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !h.window().popupShown("saleDetailsDialog"); }, kWaitMs));

  // One of the three breads back.
  h.click(("partialRefund_" + n).c_str());
  QQuickItem* dialog = h.window().waitPopupOpened("partialRefundDialog");
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(h.waitShown("refundTick_0"));
  h.click("refundTick_0", dialog);
  ASSERT_TRUE(h.waitShown("refundPlus_0"));
  h.click("refundPlus_0", dialog);
  EXPECT_EQ(h.find("refundQuantity_0", dialog)->property("text").toString(), QStringLiteral("2"));
  h.click("refundMinus_0", dialog);
  EXPECT_EQ(h.find("refundTotal", dialog)->property("text").toString(), QStringLiteral("R$2.50"));
  h.shoot("partial_refund");
  h.click("refundConfirmButton", dialog);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !h.window().popupShown("partialRefundDialog"); }, kWaitMs));
  ASSERT_TRUE(QTest::qWaitFor([&] { return statusShown(h, n) == 2; }, kWaitMs));
  EXPECT_EQ(QCoro::waitFor(ItemRepository::getById(h.bread.id))->stock, 41);

  // The two breads left; the bag stays.
  h.click(("partialRefund_" + n).c_str());
  dialog = h.window().waitPopupOpened("partialRefundDialog");
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(h.waitShown("refundTick_1"));
  EXPECT_EQ(h.find("refundLeft_0", dialog)->property("text").toString(), QStringLiteral("/ 2"));
  h.click("refundTick_0", dialog);
  h.click("refundPlus_0", dialog);
  h.click("refundConfirmButton", dialog);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !h.window().popupShown("partialRefundDialog"); }, kWaitMs));
  EXPECT_EQ(QCoro::waitFor(ItemRepository::getById(h.bread.id))->stock, 43);
  EXPECT_EQ(statusShown(h, n), 2);

  // The rest: the breads show as refunded, the bag goes back.
  h.click(("partialRefund_" + n).c_str());
  dialog = h.window().waitPopupOpened("partialRefundDialog");
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(h.waitShown("refundTick_1"));
  EXPECT_FALSE(h.find("refundTick_0", dialog)->isVisible()) << "nothing left of the breads";
  h.click("refundTick_1", dialog);
  h.shoot("partial_refund_rest");
  h.click("refundConfirmButton", dialog);
  ASSERT_TRUE(QTest::qWaitFor([&] { return statusShown(h, n) == 1; }, kWaitMs));
  EXPECT_EQ(QCoro::waitFor(ItemRepository::getById(h.bread.id))->stock, 43) << "the bag moves no stock";
  EXPECT_FALSE(h.find(("partialRefund_" + n).c_str())->isVisible());
  EXPECT_FALSE(h.find(("refund_" + n).c_str())->isVisible());
  // The refunds' messages go before the export's.
  EXPECT_TRUE(QTest::qWaitFor([] { return !NotificationCenter::instance().active(); }, 30000));

  // The export writes every sale, refund records included.
  FileDialogService& dialogs = FileDialogService::instance();
  h.click("excelExportMenuButton");
  ASSERT_TRUE(h.waitShown("excelEntry"));
  h.click("excelEntry");
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.open(); }, kWaitMs));
  const QString proposed = dialogs.proposedFile().toLocalFile();
  EXPECT_TRUE(proposed.contains("sorvanta_sales_")) << proposed.toStdString();
  dialogs.accept(dialogs.requestId(), QUrl::fromLocalFile(proposed));
  ASSERT_TRUE(QTest::qWaitFor(
      [] { return NotificationCenter::instance().message() == uiText("sale.export.success"); },
      kWaitMs));
  QFile file(proposed);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray workbook = file.readAll();
  const xlsx::Workbook wb =
      xlsx::readWorkbook(std::string_view(workbook.constData(), static_cast<size_t>(workbook.size())));
  ASSERT_EQ(wb.sheets.size(), 2u);
  EXPECT_EQ(wb.sheets[0].rowCount(), 1u + 13u + 3u) << "header, the sales, three refund records";
  bool found = false;
  for (uint32_t r = 1; r < wb.sheets[0].rowCount(); ++r) {
    found = found || xlsx::cellText(wb.sheets[0], wb.sheets[0].cell(r, 1)) == n;
  }
  EXPECT_TRUE(found) << "the refund records name the sale";
}

}  // namespace
}  // namespace sorvanta
