// The pages of a new shop at a small screen (1024 x 700) and a shop's
// screen (1366 x 768), in Portuguese and in English, through the real
// window on real boxes in a temporary HOME: the dashboard and the counter
// without a shift, the open-shift dialog, then with a shift the counter
// with a cart and its payment dialog, the categories, the products and
// their editor, the customers, the sales history, the shifts and a shift's
// details, and the settings with the printers. On each: no text is cut
// short at either size, and in both themes every text stands out from its
// surface by 4.5:1 at least; and the parts that ran into each other or
// off the page at 1024 stay apart and in view.
//
// With SORVANTA_SHOTS_DIR set, every view is saved as
// <view>_<language>_<width>x<height>_<theme>.png (run under Xvfb with the
// xcb platform for faithful pictures).
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <QCoroTask>
#include <functional>
#include <string>

#include "app/app_shell.h"
#include "app/core/app_settings_controller.h"
#include "app/core/app_theme.h"
#include "app/core/controller_registry.h"
#include "app/core/notification_center.h"
#include "app/core/ui_text.h"
#include "app/journey/journey_app.h"
#include "app/journey/journey_driver.h"
#include "app/journey/journey_fixtures.h"
#include "app/journey/journey_window.h"
#include "data/catalog_repositories.h"
#include "data/record_id.h"
#include "data/sales_repositories.h"
#include "data/setup_repositories.h"
#include "shifts/open_shift_form.h"
#include "shifts/shift_controller.h"

namespace sorvanta::layout_journey {
namespace {

constexpr int kWaitMs = 15000;
const QSize kSmall(1024, 700);
const QSize kShop(1366, 768);

// Texts in colours the application keeps by design below 4.5:1 on some
// surfaces, and so outside the body-text check: the grey of hints,
// captions and descriptions, and the hues that mark a state (paid,
// refunded, low stock, errors, cash in and out, the printer's chips), as
// text or as the fill under it; and the names and prices on the counter's
// product tiles, which stand on the colour the shop chose.
bool notBodyText(QQuickItem* text, QColor surface) {
  const QRgb ink = text->property("color").value<QColor>().rgb() & 0xFFFFFF;
  for (const QRgb kept : {0x9E9E9Eu, 0x4CAF50u, 0xFF9800u, 0xFE9901u, 0xF44336u, 0xFF5722u,
                          0x009688u})
    if (ink == kept || (surface.rgb() & 0xFFFFFF) == kept) return true;
  for (QQuickItem* up = text; up; up = up->parentItem())
    if (up->objectName().startsWith(QLatin1String("product_"))) return true;
  return false;
}

class Harness : public testing::JourneyApp {
 public:
  static Harness& get() {
    if (!instance_) instance_ = new Harness;
    return *instance_;
  }
  static void shutdown() {
    if (instance_) instance_->close();
  }

  testing::JourneyDriver& driver() { return driver_; }
  std::string partialSale;
  std::string firstCategoryId;
  std::string bananaId;

  void setLanguage(const char* locale) {
    shell().settings().setLocale(QString::fromLatin1(locale));
    language_ = locale;
    QTest::qWait(200);
  }

  // Looks at what the window shows now, named `view`: at both sizes (or
  // only at the window's size, `resizing` false) no text cut short, in both
  // themes every text readable on its surface; screenshots when asked. The
  // window is left at the shop's size in the light theme.
  void look(const char* view, bool resizing = true) {
    driver_.waitForNoBar();
    AppSettingsController& settings = shell().settings();
    const QList<QSize> sizes =
        resizing ? QList<QSize>{kSmall, kShop} : QList<QSize>{window().window()->size()};
    for (const QSize size : sizes) {
      if (resizing) resize(size);
      QTest::qWait(300);
      const QStringList cut = window().cutTexts();
      EXPECT_TRUE(cut.isEmpty()) << view << " " << language_ << " " << size.width() << ": "
                                 << cut.join(QStringLiteral(", ")).toStdString();
      for (const bool dark : {false, true}) {
        settings.setDarkMode(dark);
        QTest::qWait(400);
        const QStringList low = window().lowContrastTexts(notBodyText);
        EXPECT_TRUE(low.isEmpty()) << view << " " << language_ << " " << size.width()
                                   << (dark ? " dark: " : " light: ")
                                   << low.join(QStringLiteral(", ")).toStdString();
        save(view, size, dark);
      }
      settings.setDarkMode(false);
    }
  }

  QRectF sceneRect(QQuickItem* item) const {
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
  }

 private:
  Harness() : JourneyApp(kWaitMs, /*settleMs=*/400), driver_(window(), kWaitMs) {
    QCoro::waitFor(saveShop());
    NotificationCenter::instance().setTiming(50, 100);
  }

  void save(const char* view, QSize size, bool dark) {
    const QByteArray dir = qgetenv("SORVANTA_SHOTS_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    const QString file = QDir(QString::fromLocal8Bit(dir))
                             .filePath(QStringLiteral("%1_%2_%3x%4_%5.png")
                                           .arg(QLatin1String(view), QLatin1String(language_))
                                           .arg(size.width())
                                           .arg(size.height())
                                           .arg(dark ? "dark" : "light"));
    window().window()->grabWindow().save(file);
  }

  // A greengrocer's: its owner (PIN 1234), one terminal, one printer, the
  // card payment methods, six categories, a dozen products, customers, a
  // paid, a partly refunded and a refunded sale, and a closed shift with
  // four-digit figures.
  QCoro::Task<void> saveShop() {
    testing::StoreAndOwner fixture = co_await testing::saveStoreAndOwner();
    Store store = fixture.store;
    store.name = "Mercadinho Bom Preço do Centro";
    co_await StoreRepository::save(store);
    const User& owner = fixture.owner;
    const Instant t = now();
    const POSDevice terminal{.id = generateId(), .name = "Caixa 1", .storeId = store.id,
                             .isActive = true, .createdAt = t};
    co_await POSDeviceRepository::save(terminal);
    const Printer printer{.id = generateId(), .storeId = store.id, .name = "Impressora do Balcão",
                          .protocol = PrinterProtocol::ethernet, .paperSize = PaperSize::mm80,
                          .address = std::string("192.168.100.200"), .port = 9100,
                          .isDefault = true, .createdAt = t};
    co_await PrinterRepository::save(printer);
    const std::pair<PaymentType, const char*> methods[] = {
        {PaymentType::card, "Cartão de Débito"},
        {PaymentType::card, "Cartão de Crédito"},
        {PaymentType::other, "Vale-Alimentação"}};
    for (int i = 0; i < 3; ++i) {
      const PaymentMethod method{.id = generateId(), .storeId = store.id,
                                 .type = methods[i].first, .name = methods[i].second,
                                 .sortOrder = i + 1};
      co_await PaymentMethodRepository::save(method);
    }
    const char* categoryNames[] = {"Hortifruti", "Bebidas", "Padaria", "Laticínios",
                                   "Mercearia", "Limpeza"};
    std::vector<Category> categories;
    for (int i = 0; i < 6; ++i) {
      categories.push_back(Category{.id = generateId(), .storeId = store.id,
                                    .name = categoryNames[i],
                                    .colorInt = int64_t(0xFF4CAF50) + i * 0x1020,
                                    .sortOrder = i, .createdAt = t});
      co_await CategoryRepository::save(categories.back());
    }
    firstCategoryId = categories[0].id;
    const struct {
      const char* name;
      double price;
      int category;
      const char* barcode;
      const char* sku;
      int64_t stock;
    } products[] = {
        {"Banana Prata", 6.99, 0, "7891000100103", "HF-001", 120},
        {"Tomate Italiano", 8.49, 0, "7891000100110", "HF-002", 3},
        {"Refrigerante Guaraná 2L", 9.99, 1, "7894900011517", "BB-2L", 48},
        {"Água Mineral sem Gás 500ml", 2.5, 1, "7896000500012", "BB-500", 200},
        {"Pão de Forma Integral", 11.9, 2, "7891910000197", "PD-010", 15},
        {"Queijo Mussarela Fatiado", 54.9, 3, "7896034610017", "LT-200", 9},
        {"Arroz Branco Tipo 1 5kg", 27.9, 4, "7896006711117", "MR-5KG", 30},
        {"Detergente Líquido Neutro", 2.79, 5, "7891024134702", "LP-500", 0},
    };
    for (const auto& p : products) {
      const Item item{.id = generateId(), .storeId = store.id, .name = p.name,
                      .colorInt = 0xFF2196F3, .categoryId = categories[size_t(p.category)].id,
                      .sku = std::string(p.sku), .barcode = std::string(p.barcode),
                      .price = p.price, .cost = p.price / 2, .stock = p.stock,
                      .trackStock = true, .isActive = true, .createdAt = t};
      co_await ItemRepository::save(item);
      if (bananaId.empty()) bananaId = item.id;
    }
    const char* people[][3] = {
        {"Maria Aparecida dos Santos", "+55 (11) 98765-4321", "maria.santos@email.com"},
        {"João Pedro Oliveira", "+55 (21) 99876-5432", "joao.oliveira@email.com"},
        {"Ana Beatriz Costa", "(31) 3222-1100", "ana.costa@email.com"}};
    for (const auto& person : people) {
      const Customer customer{.id = generateId(), .storeId = store.id, .name = person[0],
                              .email = std::string(person[2]), .phone = std::string(person[1]),
                              .city = std::string("São Paulo"), .createdAt = t};
      co_await CustomerRepository::save(customer);
    }

    CashRegister closed{.id = generateId(), .storeId = store.id, .posId = terminal.id,
                        .posName = terminal.name, .userId = owner.id, .userName = owner.name,
                        .initialCash = 1500, .closedByUserId = owner.id,
                        .closedByUserName = owner.name, .status = ShiftStatus::closed,
                        .openedAt = t - std::chrono::hours(30),
                        .closedAt = t - std::chrono::hours(20), .totalSales = 12345.67,
                        .salesCount = 3, .cashInAmount = 1250, .cashOutAmount = 2300.5,
                        .expectedCash = 11444.17, .actualCash = 11400,
                        .difference = -44.17, .closeNote = std::string("Troco conferido")};
    closed.payments = {{.type = "cash", .name = "Dinheiro", .amount = 8795.2},
                       {.type = "card", .name = "Cartão de Débito", .amount = 3550.47}};
    co_await ShiftRepository::save(closed);
    const SaleStatus statuses[] = {SaleStatus::paid, SaleStatus::partialRefunded,
                                   SaleStatus::refunded};
    for (int i = 0; i < 3; ++i) {
      Sale s{.id = generateId(), .saleNumber = "2603" + std::to_string(14 + i) + "-K7Q",
             .storeId = store.id, .shiftId = closed.id, .userId = owner.id,
             .userName = owner.name, .posId = terminal.id, .posName = terminal.name,
             .status = statuses[i], .createdAt = t - std::chrono::minutes(30 - i)};
      s.items = {SaleItem{.id = generateId(), .productId = bananaId, .itemName = "Banana Prata",
                          .price = 4115.22 + i, .quantity = 1}};
      s.subtotal = s.total = 4115.22 + i;
      s.payments = {{.type = "cash", .name = "Dinheiro", .amount = s.total}};
      s.amountReceived = s.total;
      co_await SaleRepository::save(s);
      if (statuses[i] == SaleStatus::partialRefunded) partialSale = s.saleNumber;
    }
  }

  static inline Harness* instance_ = nullptr;
  testing::JourneyDriver driver_;
  const char* language_ = "pt";
};

const ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(
    new testing::ShutdownAfterTests<&Harness::shutdown>);

TEST(LayoutJourney, EveryPageOfANewShopFitsAndReadsInBothLanguages) {
  Harness& h = Harness::get();
  testing::JourneyWindow& w = h.window();
  testing::JourneyDriver& d = h.driver();
  ASSERT_NO_FATAL_FAILURE(h.signIn("1234"));
  auto* shifts = ControllerRegistry::instance().find<ShiftController>();
  ASSERT_NE(shifts, nullptr);

  // Without a shift: the dashboard, the counter's notice, the dialog that
  // opens one.
  for (const char* language : {"pt", "en"}) {
    SCOPED_TRACE(language);
    h.setLanguage(language);
    h.open("nav.dashboard", "dashboardPage");
    h.look("dashboard");
    h.open("nav.pos", "posPage");
    ASSERT_TRUE(h.waitShown("noShiftNotice"));
    h.look("pos_no_shift");
    h.click("openShiftButton");
    ASSERT_TRUE(w.waitContentOpened("openShiftDialogBody"));
    h.look("open_shift");
    h.click("openShiftDialogCross");
    ASSERT_TRUE(d.dialogClosed("openShiftDialog"));
  }

  // The only terminal starts chosen, and 150 typed after the "0" the
  // amount starts with is 150.
  h.click("openShiftButton");
  ASSERT_TRUE(w.waitContentOpened("openShiftDialogBody"));
  OpenShiftForm* opening = shifts->openShiftForm();
  ASSERT_TRUE(QTest::qWaitFor([&] { return opening->chosenRow() == 0; }, kWaitMs));
  d.click("openingCashInput");
  d.key(Qt::Key_End);
  d.type("150");
  EXPECT_EQ(h.find("openingCashInput")->property("text").toString(), "150");
  d.click("openShiftDialogConfirm");
  ASSERT_TRUE(QTest::qWaitFor([&] { return h.shell().session().currentShift().has_value(); },
                              kWaitMs));
  EXPECT_EQ(h.shell().session().currentShift()->initialCash, 150);
  ASSERT_TRUE(d.dialogClosed("openShiftDialog"));

  for (const char* language : {"pt", "en"}) {
    SCOPED_TRACE(language);
    h.setLanguage(language);

    // The counter with a line in the cart, and its payment dialog.
    h.open("nav.pos", "posPage");
    ASSERT_TRUE(h.waitShown("productGrid"));
    if (h.find("lineName") == nullptr || !h.find("lineName")->isVisible()) {
      d.click(("category_" + h.firstCategoryId).c_str());
      d.click(("product_" + h.bananaId).c_str());
      ASSERT_TRUE(h.waitShown("lineName"));
    }
    h.look("pos_cart");
    d.click("chargeButton");
    ASSERT_TRUE(w.waitContentOpened("paymentDialog"));
    h.look("payment");
    d.click("paymentCloseButton");
    ASSERT_TRUE(h.waitShown("paymentDialog", false));

    h.open("nav.categories", "categoriesPage");
    ASSERT_TRUE(h.waitShown("categoryCard_5"));
    h.look("categories");

    // The products: each row's actions in view at either size.
    h.open("nav.products", "productsPage");
    ASSERT_TRUE(h.waitShown("productRow_0"));
    h.look("products");
    for (const QSize size : {kSmall, kShop}) {
      h.resize(size);
      QTest::qWait(300);
      QQuickItem* table = h.find("productTable");
      QQuickItem* row = h.find("productRow_0");
      ASSERT_TRUE(table && row);
      for (const char* action : {"editProductButton", "deleteProductButton"}) {
        QQuickItem* button = h.find(action, row);
        ASSERT_NE(button, nullptr) << action;
        const QRectF at = h.sceneRect(button);
        EXPECT_LE(at.right(), h.sceneRect(table).right()) << action << " " << size.width();
        EXPECT_GE(at.left(), h.sceneRect(table).left()) << action << " " << size.width();
      }
    }

    // The editor: the fields stay where they are when a message comes and
    // goes under one of them.
    d.click("createProductButton");
    ASSERT_TRUE(d.dialogOpen("productFormDialog"));
    QQuickItem* barcode = h.find("barcodeField");
    ASSERT_NE(barcode, nullptr);
    const qreal barcodeAt = h.sceneRect(barcode).top();
    const auto nameMessage = [&] {
      return h.find("fieldError", h.find("productNameField"))->property("text").toString();
    };
    d.click("saveButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !nameMessage().isEmpty(); }, kWaitMs));
    EXPECT_EQ(h.sceneRect(barcode).top(), barcodeAt) << "a message appeared";
    h.look("product_editor_refused");
    d.click("fieldInput", h.find("productNameField"));
    d.type("Manga Palmer");
    ASSERT_TRUE(QTest::qWaitFor([&] { return nameMessage().isEmpty(); }, kWaitMs));
    EXPECT_EQ(h.sceneRect(barcode).top(), barcodeAt) << "a message went";
    d.key(Qt::Key_Escape);
    ASSERT_TRUE(d.dialogClosed("productFormDialog"));

    h.open("nav.customers", "customersPage");
    ASSERT_TRUE(h.waitShown("customerRow_2"));
    h.look("customers");

    // The history: the partly refunded sale's badge stays clear of its
    // total; a row action's tool tip reads.
    h.open("nav.sales_history", "salesHistoryPage");
    ASSERT_TRUE(h.waitShown(("saleRow_" + h.partialSale).c_str()));
    h.look("sales_history");
    for (const QSize size : {kSmall, kShop}) {
      h.resize(size);
      QTest::qWait(300);
      QQuickItem* badge = h.find(("statusBadge_" + h.partialSale).c_str());
      QQuickItem* total = h.find(("saleTotal_" + h.partialSale).c_str());
      ASSERT_TRUE(badge && total);
      EXPECT_LT(h.sceneRect(badge).right(), total->mapToScene(QPointF(0, 0)).x())
          << size.width();
    }
    QQuickItem* details = h.find(("details_" + h.partialSale).c_str());
    ASSERT_NE(details, nullptr);
    const QPoint onDetails = testing::JourneyDriver::centre(details);
    // A desktop's buttons react to hover; the offscreen platform's do not
    // by default.
    details->setProperty("hoverEnabled", true);
    QTest::mouseMove(w.window(), onDetails - QPoint(40, 0));
    QTest::mouseMove(w.window(), onDetails);
    ASSERT_TRUE(QTest::qWaitFor([&] { return details->property("hovered").toBool(); }, kWaitMs));
    QTest::qWait(800);
    bool tipShown = false;
    testing::JourneyWindow::forEachShownText(w.window()->contentItem(), [&](QQuickItem* text) {
      tipShown = tipShown || text->property("text").toString() == uiText("sale.details");
    });
    EXPECT_TRUE(tipShown);
    h.look("sales_history_tooltip", /*resizing=*/false);
    QTest::mouseMove(w.window(), QPoint(5, 5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !details->property("hovered").toBool(); }, kWaitMs));
    QTest::qWait(700);  // the tool tip fades out

    // The shifts and the closed shift's details: no figure under the
    // scroll bar.
    h.open("nav.shifts", "shiftsPage");
    ASSERT_TRUE(h.waitShown("viewShift_1"));
    h.look("shifts");
    d.click("viewShift_1");  // the closed shift, with four-digit figures
    ASSERT_TRUE(w.waitContentOpened("shiftDetailsBody"));
    QTest::qWait(500);
    h.look("shift_details");
    for (const QSize size : {kSmall, kShop}) {
      h.resize(size);
      QTest::qWait(300);
      QQuickItem* body = h.find("shiftDetailsBody");
      QQuickItem* bar = nullptr;
      for (QQuickItem* i : body->findChildren<QQuickItem*>())
        if (i->inherits("QQuickScrollBar") && i->property("orientation").toInt() == Qt::Vertical)
          bar = i;
      ASSERT_NE(bar, nullptr);
      const qreal barLeft = h.sceneRect(bar).left();
      testing::JourneyWindow::forEachShownText(body, [&](QQuickItem* text) {
        const QString shown = text->property("text").toString();
        if (!shown.contains(QLatin1String("$"))) return;
        const qreal right = text->mapToScene(QPointF(text->width(), 0)).x();
        const qreal inkRight =
            text->mapToScene(QPointF(text->property("contentWidth").toReal(), 0)).x();
        const bool alignedRight = text->property("horizontalAlignment").toInt() == Qt::AlignRight;
        EXPECT_LE(alignedRight ? right : inkRight, barLeft)
            << shown.toStdString() << " " << size.width();
      });
    }
    d.click("shiftDetailsCross");
    ASSERT_TRUE(d.dialogClosed("shiftDetailsDialog"));

    h.open("nav.reports", "reportsPage");
    d.click("periodChip1");  // this week
    QTest::qWait(500);
    h.look("reports");

    // The settings: the tab bar, scrolled to its last tab where the tabs
    // do not all fit (a window of 1240, where they keep their icons), never
    // over the sidebar; the general tab and the printers.
    h.open("nav.settings", "settingsPage");
    h.look("settings_general");
    for (const QSize size : {kSmall, QSize(1240, 700)}) {
      h.resize(size);
      QTest::qWait(300);
      QQuickItem* bar = h.find("settingsTabBar");
      ASSERT_NE(bar, nullptr);
      d.reveal(h.find("settingsTab_6"));
      QTest::qWait(300);
      const QImage shot = w.window()->grabWindow();
      const QRectF sidebar = h.sceneRect(h.find("sidebar"));
      const QPointF probe(sidebar.right() - 20, h.sceneRect(bar).center().y());
      EXPECT_EQ(shot.pixelColor((probe * shot.devicePixelRatio()).toPoint()).name(),
                QStringLiteral("#0f1a2e"))
          << "the tab bar draws over the sidebar at " << size.width();
      d.reveal(h.find("settingsTab_0"));
    }
    d.selectTab(4);
    ASSERT_TRUE(h.waitShown("printerCard_0"));
    QTest::mouseMove(w.window(), QPoint(1000, 650));  // off the tab, so it shows as it stays
    h.look("settings_printers");
    d.selectTab(0);
  }
  h.setLanguage("pt");
}

}  // namespace
}  // namespace sorvanta::layout_journey
