// Journeys through the real window at the counter, on real boxes in a
// temporary HOME: a shop with products, categories, discount presets, a
// card payment method, a terminal, an open shift for one cashier and a
// network receipt printer (a TCP server of the test) marked default.
//
// With SORVANTA_SHOTS_DIR set, the journeys also save screenshots of the
// page (empty cart, full cart with the tax row, no shift), each dialog and
// the sale-complete view, in both themes at 1024 x 700 and 1366 x 768 (run
// under Xvfb with the xcb platform for faithful pictures).
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <QCoroTask>
#include <algorithm>
#include <memory>

#include "app/app_shell.h"
#include "app/core/confirm_dialog_service.h"
#include "app/core/controller_registry.h"
#include "app/core/hash_pin.h"
#include "app/core/notification_center.h"
#include "app/core/session_controller.h"
#include "app/data_wiring.h"
#include "app/journey/journey_window.h"
#include "data/catalog_repositories.h"
#include "data/offline_db.h"
#include "data/record_id.h"
#include "data/sales_repositories.h"
#include "data/setup_repositories.h"
#include "pos/pos_controller.h"
#include "printing/receipt_builder.h"
#include "printing/receipt_context.h"
#include "ui/amount_text.h"

namespace sorvanta {
namespace {

constexpr int kWaitMs = 15000;

// A receipt printer on the network: every connection's bytes, kept once
// the connection closed (the print service opens one per receipt); the
// number of connections it saw.
class PrinterServer : public QObject {
 public:
  PrinterServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        ++connections;
        auto* bytes = new QByteArray;
        connect(socket, &QTcpSocket::readyRead, socket, [socket, bytes] { *bytes += socket->readAll(); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket, bytes] {
          *bytes += socket->readAll();
          if (!bytes->isEmpty()) jobs.push_back(*bytes);
          delete bytes;
          socket->deleteLater();
        });
      }
    });
  }
  quint16 port() const { return server_.serverPort(); }
  std::vector<QByteArray> jobs;
  int connections = 0;

 private:
  QTcpServer server_;
};

// The shop of the journeys.
struct Shop {
  Store store;
  User bruna;  // a cashier with an open shift
  User davi;   // a cashier without one
  POSDevice terminal;
  CashRegister shift;
  Category bakery, fruit, drinks;
  Item bread, coffee, apples, water, milk;
  Item soap;  // no colour of its own: the accent colour
  Discount promo, loyalty;
  PaymentMethod card;
  Printer printer;

  void fill(quint16 printerPort) {
    const Instant t = now();
    store = Store{.id = generateId(),
                  .ownerId = generateId(),
                  .name = "Mercadinho Boa Vista",
                  .taxRate = 10,
                  .taxType = TaxType::exclusive,
                  .taxName = "ICMS",
                  .countryCode = "BR",
                  .currencyCode = "BRL",
                  .currencySymbol = "R$",
                  .createdAt = t};
    const std::vector<std::string> cashierKeys = {"sales.create", "sales.view", "shifts.open",
                                                  "shifts.close"};
    bruna = User{.id = generateId(), .storeId = store.id, .name = "Bruna Lima",
                 .pincode = hashPin(QStringLiteral("1111")), .role = UserRole::cashier,
                 .isActive = true, .permissions = cashierKeys, .createdAt = t};
    davi = User{.id = generateId(), .storeId = store.id, .name = "Davi Rocha",
                .pincode = hashPin(QStringLiteral("2222")), .role = UserRole::cashier,
                .isActive = true, .permissions = cashierKeys, .createdAt = t};
    terminal = POSDevice{.id = generateId(), .name = "Caixa 1", .storeId = store.id,
                         .isActive = true, .createdAt = t};
    shift = CashRegister{.id = generateId(), .storeId = store.id, .posId = terminal.id,
                         .posName = terminal.name, .userId = bruna.id, .userName = bruna.name,
                         .initialCash = 100, .status = ShiftStatus::open, .openedAt = t};
    bakery = Category{.id = generateId(), .storeId = store.id, .name = "Padaria",
                      .colorInt = 0xFFFE9901, .sortOrder = 0, .createdAt = t};
    fruit = Category{.id = generateId(), .storeId = store.id, .name = "Hortifruti",
                     .colorInt = 0xFF4CAF50, .sortOrder = 1, .createdAt = t};
    drinks = Category{.id = generateId(), .storeId = store.id, .name = "Bebidas",
                      .sortOrder = 2, .createdAt = t};
    auto item = [&](const char* name, double price, const Category& category, int64_t stock,
                    bool track, const char* barcode, int64_t color) {
      return Item{.id = generateId(), .storeId = store.id, .name = name, .colorInt = color,
                  .categoryId = category.id, .barcode = std::string(barcode), .price = price,
                  .cost = price / 2, .stock = stock, .trackStock = track, .isActive = true,
                  .createdAt = t};
    };
    bread = item("Pão Francês", 0.75, bakery, 100, true, "7891000100103", 0xFFB8860B);
    bread.isFavorite = true;
    coffee = item("Café Torrado 500g", 18.90, drinks, 20, true, "7891000200200", 0xFF6D4C41);
    apples = item("Maçã Gala", 8.99, fruit, 50000, true, "2000000000011", 0xFFE53935);
    apples.soldBy = SoldBy::fraction;
    apples.unitDisplay = UnitDisplay::kg;
    water = item("Água Mineral 500ml", 2.50, drinks, 0, false, "7891000400400", 0xFF1E88E5);
    milk = item("Leite Integral 1L", 5.49, drinks, 0, true, "7891000300300", 0xFF90A4AE);
    soap = item("Água Sanitária 1L", 4.20, drinks, 30, true, "7891000500500", 0);
    soap.colorInt.reset();
    promo = Discount{.id = generateId(), .storeId = store.id, .name = "Promo", .value = 10,
                     .type = DiscountType::percentage};
    loyalty = Discount{.id = generateId(), .storeId = store.id, .name = "Fidelidade", .value = 5,
                       .type = DiscountType::fixed};
    card = PaymentMethod{.id = generateId(), .storeId = store.id, .type = PaymentType::card,
                         .name = "Cartão", .isActive = true, .sortOrder = 1};
    printer = Printer{.id = generateId(), .storeId = store.id, .name = "Balcão",
                      .protocol = PrinterProtocol::ethernet, .paperSize = PaperSize::mm80,
                      .address = std::string("127.0.0.1"), .port = printerPort,
                      .isDefault = true, .createdAt = t};

    QCoro::waitFor(StoreRepository::save(store));
    QCoro::waitFor(saveUser(bruna));
    QCoro::waitFor(saveUser(davi));
    QCoro::waitFor(POSDeviceRepository::save(terminal));
    QCoro::waitFor(ShiftRepository::save(shift));
    for (const Category& c : {bakery, fruit, drinks}) QCoro::waitFor(CategoryRepository::save(c));
    for (const Item& i : {bread, coffee, apples, water, milk, soap}) {
      QCoro::waitFor(ItemRepository::save(i));
    }
    // More of the catalogue, so the grid is a grid.
    const char* more[] = {"Queijo Minas", "Presunto Fatiado", "Banana Prata", "Suco de Laranja",
                          "Bolo de Fubá", "Iogurte Natural", "Manteiga 200g"};
    int n = 0;
    for (const char* name : more) {
      const Category& c = n % 3 == 0 ? bakery : (n % 3 == 1 ? fruit : drinks);
      QCoro::waitFor(ItemRepository::save(
          item(name, 3.2 + n * 1.7, c, 40, true, "78900000000", n % 2 ? 0xFF8E24AA : 0xFF00897B)));
      ++n;
    }
    QCoro::waitFor(DiscountRepository::save(promo));
    QCoro::waitFor(DiscountRepository::save(loyalty));
    QCoro::waitFor(PaymentMethodRepository::save(card));
    QCoro::waitFor(PrinterRepository::save(printer));
  }
};

// One application per process (each test runs in a process of its own), on
// a HOME of its own holding the shop.
class Harness {
  // The application comes first: the printer's server and the shop need it.
  std::unique_ptr<QTemporaryDir> home_;
  QGuiApplication* app_;

 public:
  static Harness& get() {
    if (!instance_) instance_ = new Harness;
    return *instance_;
  }
  static void shutdown() {
    if (!instance_) return;
    instance_->window_.forget();
    instance_->shell_.reset();
  }

  Shop shop;
  PrinterServer printerServer;

  QQuickWindow* window() { return window_.window(); }
  testing::JourneyWindow& journey() { return window_; }
  QQuickItem* find(const char* name, QObject* in = nullptr) { return window_.find(name, in); }
  void click(const char* name, QObject* in = nullptr) { window_.click(name, in); }

  bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, kWaitMs); }
  bool visible(const char* name, QObject* in = nullptr) {
    QQuickItem* item = find(name, in);
    return item && item->isVisible();
  }
  QString text(const char* name, QObject* in = nullptr) {
    QQuickItem* item = find(name, in);
    return item ? item->property("text").toString() : QString();
  }

  // Signs in with the PIN and waits for the point of sale.
  PosController* signIn(const char* pin) {
    window_.start();
    // The shell fits the window to the screen, which is small offscreen:
    // a shop's screen instead, so every chip and card is in view.
    window()->showNormal();
    window()->resize(1366, 768);
    if (!window_.waitForRoute("/login")) return nullptr;
    if (!waitFor([&] { return find("pinLoginPage") != nullptr; })) return nullptr;
    for (const char* d = pin; *d; ++d) click((std::string("key_") + *d).c_str());
    if (!window_.waitForRoute("/home")) return nullptr;
    if (!waitFor([&] { return visible("posPage"); })) return nullptr;
    return ControllerRegistry::instance().find<PosController>();
  }

  // A scanner: the code typed into the window, then Enter.
  void scan(const std::string& code) {
    window_.typeText(code.c_str());
    QTest::keyClick(window(), Qt::Key_Return);
  }

  // Screenshots in both themes at both window sizes.
  void shoot(const char* name) {
    if (qEnvironmentVariableIsEmpty("SORVANTA_SHOTS_DIR")) return;
    for (const QSize size : {QSize(1024, 700), QSize(1366, 768)}) {
      window()->resize(size);
      QTest::qWait(150);
      window_.shoot(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(size.width()).toUtf8().constData());
    }
  }

  // Waits until the dialog whose content is named `name` is shown and
  // done with its opening animation (a press during it may miss).
  bool waitOpened(const char* name) { return window_.waitContentOpened(name); }

  // A hand's click: the press, a moment held, then the release, each a
  // real mouse event through the window at the item's centre.
  void pressAndRelease(const char* name) {
    QQuickItem* item = nullptr;
    ASSERT_TRUE(waitFor([&] {
      item = find(name);
      return item && item->isVisible() && item->isEnabled();
    })) << name;
    const QPoint at =
        item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseMove(window(), at);
    QTest::mousePress(window(), Qt::LeftButton, {}, at);
    QTest::qWait(80);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, at);
  }

  // Presses `button` as a hand does `times` times; after each press
  // waits a little for the dialog named `shown` and, when it came, closes
  // it with `close` and waits until it is gone. Gives how often it came.
  int openAndCloseEachTime(const char* button, const char* shown, const char* close, int times) {
    int opened = 0;
    for (int i = 0; i < times; ++i) {
      pressAndRelease(button);
      if (!QTest::qWaitFor([&] { return visible(shown); }, 2000)) continue;
      ++opened;
      EXPECT_TRUE(waitOpened(shown));
      window_.click(close);
      EXPECT_TRUE(waitFor([&] { return !visible(shown); })) << i;
    }
    return opened;
  }

  // Waits until no notification floats over the bottom of the window.
  void waitForQuietSnackbar() {
    EXPECT_TRUE(
        QTest::qWaitFor([] { return !NotificationCenter::instance().active(); }, 10000));
  }

 private:
  Harness()
      : home_(std::make_unique<QTemporaryDir>()),
        app_(testing::makeJourneyApp(home_->path())),
        shell_(std::make_unique<AppShell>(dataSessionLookups())),
        window_(*shell_, kWaitMs, /*settleMs=*/400) {
    QCoro::waitFor(OfflineDB::init());
    shop.fill(printerServer.port());
  }

  static inline Harness* instance_ = nullptr;
  std::unique_ptr<AppShell> shell_;
  testing::JourneyWindow window_;
};

const ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(
    new testing::ShutdownAfterTests<&Harness::shutdown>);

std::string cardName(const Item& item) { return "product_" + item.id; }

std::optional<Item> stored(const Item& item) {
  return QCoro::waitFor(ItemRepository::getById(item.id));
}

TEST(PosJourney, WithoutAnOpenShiftTheNoticeShowsAndAScanStillAdds) {
  Harness& h = Harness::get();
  PosController* pos = h.signIn("2222");
  ASSERT_NE(pos, nullptr);
  ASSERT_TRUE(h.waitFor([&] { return h.visible("noShiftNotice"); }));
  EXPECT_FALSE(h.visible("productGrid"));
  EXPECT_FALSE(h.visible("categoryBar"));
  EXPECT_FALSE(h.visible("inlineItemButton"));
  EXPECT_TRUE(h.visible("openShiftButton"));
  EXPECT_TRUE(h.visible("cartPanel"));

  h.scan(h.shop.coffee.barcode.value());
  ASSERT_TRUE(h.waitFor([&] { return pos->cart().lines().size() == 1; }));
  EXPECT_EQ(pos->cart().lines()[0].productId, h.shop.coffee.id);
  h.waitForQuietSnackbar();
  h.shoot("pos_no_shift");

  // The notice's button opens the shift dialog; once a shift is open the
  // catalogue shows, and the cart is still there.
  h.click("openShiftButton");
  ASSERT_TRUE(h.waitOpened("openShiftDialogTitle"));
  h.shoot("open_shift_from_pos");
  h.click("terminalChoice");
  h.click("terminal_0");
  h.click("openShiftDialogConfirm");
  ASSERT_TRUE(h.waitFor([&] { return h.visible("productGrid"); }));
  EXPECT_FALSE(h.visible("noShiftNotice"));
  EXPECT_TRUE(h.visible("categoryBar"));
  EXPECT_EQ(pos->cart().lines().size(), 1u);
  ASSERT_TRUE(h.waitFor([&] { return !h.visible("openShiftDialogTitle"); }));
  h.scan(h.shop.bread.barcode.value());
  ASSERT_TRUE(h.waitFor([&] { return pos->cart().lines().size() == 2; }));
}

TEST(PosJourney, ASaleFromTheFirstTapToTheNextSale) {
  Harness& h = Harness::get();
  const Shop& shop = h.shop;
  PosController* pos = h.signIn("1111");
  ASSERT_NE(pos, nullptr);
  ASSERT_TRUE(h.waitFor([&] { return h.visible(cardName(shop.bread).c_str()); }));
  EXPECT_FALSE(h.visible("noShiftNotice"));
  EXPECT_TRUE(h.visible("categoryBar"));
  h.waitForQuietSnackbar();
  h.shoot("pos_empty_cart");

  // At either window size the search box shows the whole of its hint...
  {
    QQuickItem* search = h.find("searchBox");
    ASSERT_NE(search, nullptr);
    const QString hint = search->property("hint").toString();
    QQuickItem* hintText = nullptr;
    for (QQuickItem* item : search->findChildren<QQuickItem*>())
      if (item->property("text").toString() == hint && item->property("truncated").isValid())
        hintText = item;
    ASSERT_NE(hintText, nullptr);
    const QSize was = h.window()->size();
    for (const QSize size : {QSize(1024, 700), QSize(1366, 768)}) {
      h.window()->resize(size);
      ASSERT_TRUE(h.waitFor([&] { return h.window()->width() == size.width(); }));
      QTest::qWait(100);  // the page takes the new width
      EXPECT_FALSE(hintText->property("truncated").toBool()) << size.width();
      // ...and none of the box runs under the cart.
      EXPECT_LE(search->mapToScene(QPointF(search->width(), 0)).x(),
                h.find("cartPanel")->mapToScene(QPointF(0, 0)).x())
          << size.width();
    }
    h.window()->resize(was);
  }

  // In either theme, each card's name reads on its tint (4.5:1), the
  // accent colour's included.
  for (const bool dark : {false, true}) {
    AppSettingsController::instance()->setDarkMode(dark);
    QTest::qWait(100);
    const QImage shot = h.window()->grabWindow();
    int seen = 0;
    for (const Item* item : {&shop.soap, &shop.bread, &shop.coffee, &shop.water}) {
      QQuickItem* card = h.find(cardName(*item).c_str());
      ASSERT_NE(card, nullptr) << item->name;
      QQuickItem* face = h.find("cardFace", card);
      const QPointF behind = face->mapToScene(QPointF(face->width() / 2, 4));
      if (behind.y() >= h.window()->height()) continue;  // below the fold
      ++seen;
      EXPECT_GE(testing::JourneyWindow::contrastOn(shot, h.find("cardTitle", card), behind), 4.5)
          << item->name << (dark ? " dark" : " light");
    }
    EXPECT_GE(seen, 3);
  }
  AppSettingsController::instance()->setDarkMode(false);

  // A category chip filters the grid; "All" brings every product back.
  h.click(("category_" + shop.fruit.id).c_str());
  ASSERT_TRUE(h.waitFor([&] { return !h.visible(cardName(shop.bread).c_str()); }));
  EXPECT_TRUE(h.visible(cardName(shop.apples).c_str()));
  h.click("categoryAll");
  ASSERT_TRUE(h.waitFor([&] { return h.visible(cardName(shop.bread).c_str()); }));

  // Taps: bread twice, the out-of-stock milk ignored. The first tap comes
  // right after one in the search box: it takes the keyboard back.
  h.click("searchBox");
  h.click(cardName(shop.bread).c_str());
  h.click(cardName(shop.bread).c_str());
  QQuickItem* milkCard = h.find(cardName(shop.milk).c_str());
  ASSERT_NE(milkCard, nullptr);
  EXPECT_FALSE(milkCard->isEnabled());
  h.journey().clickItem(milkCard);
  ASSERT_EQ(pos->cart().lines().size(), 1u);
  EXPECT_EQ(pos->cart().lines()[0].quantity, 2);

  // Scans right after the taps: the milk (out of stock, but a scan adds it)
  // and the coffee.
  h.scan(shop.milk.barcode.value());
  ASSERT_TRUE(h.waitFor([&] { return pos->cart().lines().size() == 2; }));
  h.scan(shop.coffee.barcode.value());
  ASSERT_TRUE(h.waitFor([&] { return pos->cart().lines().size() == 3; }));
  EXPECT_EQ(pos->cart().lines()[1].productId, shop.milk.id);
  EXPECT_EQ(pos->cart().lines()[2].productId, shop.coffee.id);
  EXPECT_EQ(pos->searchQuery(), "") << "the scans went to the scan field";

  // A weighed product through the quantity dialog.
  h.click(cardName(shop.apples).c_str());
  ASSERT_TRUE(h.waitOpened("quantityDialog"));
  QObject* qdialog = h.find("quantityDialog");
  for (const char* key : {"key1", "keyPoint", "key5"}) h.click(key, qdialog);
  ASSERT_TRUE(h.waitFor([&] { return h.text("quantityPreview", qdialog).startsWith("1.5 kg"); }));
  EXPECT_EQ(h.text("quantityPreview", qdialog), "1.5 kg × R$8.99/kg = R$13.49");
  h.shoot("quantity_dialog");
  h.click("quantityConfirmButton", qdialog);
  ASSERT_TRUE(h.waitFor([&] { return pos->cart().lines().size() == 4; }));
  ASSERT_TRUE(h.waitFor([&] { return !h.visible("quantityDialog"); }));
  EXPECT_EQ(pos->cart().lines()[3].itemName, "Maçã Gala (1.5 kg)");
  EXPECT_EQ(pos->cart().lines()[3].fractionQty, 1.5);

  // An inline item: the name typed, the price keyed.
  h.click("inlineItemButton");
  QObject* idialog = h.find("inlineItemDialog");
  ASSERT_TRUE(h.waitOpened("inlineItemDialog"));
  ASSERT_TRUE(h.waitFor([&] {
    auto* input = h.find("inlineNameField", idialog)->property("input").value<QQuickItem*>();
    return input && input->hasActiveFocus();
  }));
  h.journey().typeText("Embalagem presente ");
  for (const char* key : {"key3", "keyPoint", "key5", "key0"}) h.click(key, idialog);
  h.shoot("inline_item_dialog");
  h.click("inlineAddButton", idialog);
  ASSERT_TRUE(h.waitFor([&] { return pos->cart().lines().size() == 5; }));
  ASSERT_TRUE(h.waitFor([&] { return !h.visible("inlineItemDialog"); }));
  EXPECT_EQ(pos->cart().lines()[4].itemName, "Embalagem presente");
  EXPECT_EQ(pos->cart().lines()[4].price, 3.5);
  EXPECT_EQ(pos->cart().lines()[4].productId, "");

  // A scan still works once the dialogs have closed.
  h.scan(shop.bread.barcode.value());
  ASSERT_TRUE(h.waitFor([&] { return pos->cart().lines()[0].quantity == 3; }));
  EXPECT_EQ(h.text("cartTitle"), QStringLiteral("Carrinho (7)"));
  EXPECT_TRUE(h.visible("taxRow"));
  h.waitForQuietSnackbar();
  h.shoot("pos_full_cart");

  // The preset discount.
  h.click("addDiscountButton");
  QObject* ddialog = h.find("discountDialog");
  ASSERT_TRUE(h.waitOpened("discountDialog"));
  ASSERT_TRUE(h.waitFor([&] { return h.visible("preset_0", ddialog); }));
  h.click("preset_0", ddialog);
  h.shoot("discount_dialog");
  h.click("applyDiscountButton", ddialog);
  ASSERT_TRUE(h.waitFor([&] { return pos->hasDiscount(); }));
  ASSERT_TRUE(h.waitFor([&] { return !h.visible("discountDialog"); }));
  ASSERT_TRUE(h.waitFor([&] { return h.visible("discountRow"); }));
  EXPECT_EQ(h.text("discountLabel"), "Promo (10.0%)");
  EXPECT_FALSE(h.visible("addDiscountButton"));
  h.shoot("pos_cart_discount");

  // Cash on the keypad, with change.
  const double total = pos->total();
  ASSERT_GT(total, 0);
  ASSERT_LT(total, 100);
  h.click("chargeButton");
  QObject* pdialog = h.find("paymentDialog");
  ASSERT_TRUE(h.waitOpened("paymentDialog"));
  ASSERT_TRUE(h.visible("paymentForm", pdialog));
  for (const char* key : {"key1", "key0", "key0"}) h.click(key, pdialog);
  ASSERT_TRUE(h.waitFor([&] { return h.visible("changeBox", pdialog); }));
  h.shoot("payment_dialog");

  // A double press of complete: one sale.
  QQuickItem* complete = h.find("completeSaleButton", pdialog);
  ASSERT_NE(complete, nullptr);
  h.journey().clickItem(complete);
  h.journey().clickItem(complete);
  ASSERT_TRUE(h.waitFor([&] { return h.visible("saleCompleteView", pdialog); }));
  ASSERT_TRUE(pos->lastSale().has_value());
  const Sale sale = *pos->lastSale();
  EXPECT_EQ(h.text("saleNumber", pdialog), QString::fromStdString("#" + sale.saleNumber));
  const double change = sale.change;
  EXPECT_NEAR(change, 100 - total, 1e-9);
  EXPECT_EQ(h.text("completedChange", pdialog).toStdString(),
            formatMoneyText(100 - total, CurrencyFormat{"BRL", "R$"}));
  QTest::qWait(300);
  EXPECT_TRUE(h.printerServer.jobs.empty()) << "nothing prints on its own";
  h.shoot("sale_complete");

  // The box "sales" holds exactly that sale.
  const std::vector<Sale> sales = QCoro::waitFor(SaleRepository::latest());
  ASSERT_EQ(sales.size(), 1u);
  EXPECT_EQ(sales[0].toJson(), sale.toJson());
  EXPECT_EQ(sale.payments.size(), 1u);
  EXPECT_EQ(sale.payments[0].type, "cash");
  EXPECT_EQ(sale.payments[0].amount, total);
  EXPECT_EQ(sale.amountReceived, 100);
  EXPECT_EQ(sale.items.size(), 5u);
  EXPECT_EQ(sale.shiftId, shop.shift.id);
  EXPECT_EQ(sale.posId, shop.terminal.id);

  // Printing, twice: each receipt is the stored sale's layout with the
  // drawer's opening.
  const QByteArray expected =
      ReceiptBuilder::buildSaleReceipt(receiptContextFor(shop.store, QStringLiteral("pt")),
                                       sales[0], shop.printer, /*isReprint=*/false);
  for (size_t copy = 1; copy <= 2; ++copy) {
    h.click("printReceiptButton", pdialog);
    ASSERT_TRUE(h.waitFor([&] { return h.printerServer.jobs.size() == copy; })) << copy;
    EXPECT_EQ(h.printerServer.jobs.back(), expected) << copy;
    ASSERT_TRUE(h.waitFor([&] { return !pos->isPrinting(); }));
  }
  EXPECT_EQ(h.printerServer.connections, 2) << "one connection per receipt, none empty";

  // Stock and movements as checkout took them.
  EXPECT_EQ(stored(shop.bread)->stock, 97);
  EXPECT_EQ(stored(shop.coffee)->stock, 19);
  EXPECT_EQ(stored(shop.apples)->stock, 48500);
  EXPECT_EQ(stored(shop.milk)->stock, -1);
  EXPECT_EQ(stored(shop.water)->stock, 0);
  const std::vector<std::pair<const Item*, int64_t>> moved = {
      {&shop.bread, 3}, {&shop.coffee, 1}, {&shop.apples, 1500}, {&shop.milk, 1}};
  for (const auto& [item, quantity] : moved) {
    const std::vector<Inventory> movements = QCoro::waitFor(InventoryRepository::byItem(item->id));
    ASSERT_EQ(movements.size(), 1u) << item->name;
    EXPECT_EQ(movements[0].quantity, quantity) << item->name;
    EXPECT_EQ(movements[0].reference, sale.id) << item->name;
    EXPECT_EQ(movements[0].type, InventoryType::stockOut) << item->name;
  }
  EXPECT_TRUE(QCoro::waitFor(InventoryRepository::byItem(shop.water.id)).empty());

  // The next sale.
  h.click("newSaleButton", pdialog);
  ASSERT_TRUE(h.waitFor([&] { return !h.visible("paymentDialog"); }));
  EXPECT_TRUE(pos->cart().empty());
  EXPECT_FALSE(pos->hasLastSale());
  EXPECT_FALSE(pos->hasDiscount());
  ASSERT_TRUE(h.waitFor([&] { return h.visible("cartEmpty"); }));
  // The grid shows the new stock: the milk is still out.
  EXPECT_FALSE(h.find(cardName(shop.milk).c_str())->isEnabled());
  // And the scan field has the keyboard again.
  h.scan(shop.water.barcode.value());
  ASSERT_TRUE(h.waitFor([&] { return pos->cart().lines().size() == 1; }));
  EXPECT_EQ(QCoro::waitFor(SaleRepository::latest()).size(), 1u);

  // Clearing the cart asks first; the scan field has the keyboard after.
  h.click("clearCartButton");
  h.click("confirmAccept");
  ASSERT_TRUE(h.waitFor([&] { return pos->cart().empty(); }));
  h.scan(shop.coffee.barcode.value());
  ASSERT_TRUE(h.waitFor([&] { return pos->cart().lines().size() == 1; }));
}

// A hand's clicks on the counter's buttons all count: the notice's "Open
// Shift" and "Charge", 30 times each, open their dialog every time. While
// a dialog of another feature is up (the open-shift dialog), the scan
// field takes no key: digits typed go to the dialog's keypad.
TEST(PosJourney, EveryClickOpensItsDialogAndADialogKeepsTheKeyboard) {
  Harness& h = Harness::get();
  PosController* pos = h.signIn("2222");
  ASSERT_NE(pos, nullptr);
  ASSERT_TRUE(h.waitFor([&] { return h.visible("openShiftButton"); }));
  h.waitForQuietSnackbar();
  EXPECT_EQ(h.openAndCloseEachTime("openShiftButton", "openShiftDialogTitle",
                                   "openShiftDialogCross", 30),
            30);

  // Typed on the keyboard, the opening cash reaches the dialog, not the
  // hidden scan field; Enter opens the shift with it.
  h.pressAndRelease("openShiftButton");
  ASSERT_TRUE(h.waitOpened("openShiftDialogTitle"));
  h.click("terminalChoice");
  h.click("terminal_0");
  ASSERT_TRUE(h.waitFor([&] { return h.text("terminalChoiceText") == "Caixa 1"; }));
  QTest::keyClick(h.window(), Qt::Key_Backspace);
  h.journey().typeText("125");
  EXPECT_EQ(h.text("openingCashInput"), "125");
  EXPECT_EQ(h.text("barcodeField"), "");
  QTest::keyClick(h.window(), Qt::Key_Return);
  SessionController& session = *SessionController::instance();
  ASSERT_TRUE(h.waitFor([&] { return session.currentShift().has_value(); }));
  EXPECT_EQ(session.currentShift()->initialCash, 125);
  ASSERT_TRUE(h.waitFor([&] { return !h.visible("openShiftDialogTitle"); }));

  // The next scan is the code alone.
  h.scan(h.shop.coffee.barcode.value());
  ASSERT_TRUE(h.waitFor([&] { return pos->cart().lines().size() == 1; }));
  EXPECT_EQ(pos->cart().lines()[0].productId, h.shop.coffee.id);
  h.waitForQuietSnackbar();

  EXPECT_EQ(h.openAndCloseEachTime("chargeButton", "paymentForm", "paymentCloseButton", 30), 30);
  EXPECT_EQ(pos->cart().lines().size(), 1u);
}

// A scan of a product sold by weight asks for the amount as a tap does, and
// the sale is stored with both lines and their stock.
TEST(PosJourney, AScannedWeighedProductAsksItsAmountAsATapDoes) {
  Harness& h = Harness::get();
  const Shop& shop = h.shop;
  PosController* pos = h.signIn("1111");
  ASSERT_NE(pos, nullptr);
  ASSERT_TRUE(h.waitFor([&] { return h.visible(cardName(shop.bread).c_str()); }));

  h.scan(shop.apples.barcode.value());
  ASSERT_TRUE(h.waitOpened("quantityDialog"));
  QObject* qdialog = h.find("quantityDialog");
  EXPECT_TRUE(pos->cart().empty());
  h.click("key2", qdialog);
  h.click("quantityConfirmButton", qdialog);
  ASSERT_TRUE(h.waitFor([&] { return pos->cart().lines().size() == 1; }));
  EXPECT_EQ(pos->cart().lines()[0].itemName, "Maçã Gala (2 kg)");
  EXPECT_EQ(pos->cart().lines()[0].fractionQty, 2.0);
  ASSERT_TRUE(h.waitFor([&] { return !h.visible("quantityDialog"); }));

  h.scan(shop.coffee.barcode.value());
  ASSERT_TRUE(h.waitFor([&] { return pos->cart().lines().size() == 2; }));
  h.click("chargeButton");
  ASSERT_TRUE(h.waitOpened("paymentDialog"));
  QObject* pdialog = h.find("paymentDialog");
  h.click("completeSaleButton", pdialog);
  ASSERT_TRUE(h.waitFor([&] { return h.visible("saleCompleteView", pdialog); }));
  EXPECT_TRUE(pos->saleStored());
  const std::vector<Sale> sales = QCoro::waitFor(SaleRepository::latest());
  ASSERT_EQ(sales.size(), 1u);
  EXPECT_EQ(sales[0].items.size(), 2u);
  EXPECT_EQ(stored(shop.apples)->stock, 48000);
  EXPECT_EQ(stored(shop.coffee)->stock, 19);
  h.click("newSaleButton", pdialog);
  ASSERT_TRUE(h.waitFor([&] { return pos->cart().empty() && !h.visible("paymentDialog"); }));
  EXPECT_FALSE(pos->saleStored());
  EXPECT_FALSE(h.visible("saleLockedNotice"));
}

// Two products saved with one barcode: a scan of it, typed as a scanner
// types it (the keys, then Enter), offers both to pick, and the one picked
// goes into the cart.
TEST(PosJourney, AScanOfACodeTwoProductsShareOffersBothToPick) {
  Harness& h = Harness::get();
  const auto biscuit = [&](const char* name, double price, int64_t color) {
    return Item{.id = generateId(), .storeId = h.shop.store.id, .name = name, .colorInt = color,
                .barcode = std::string("7896000111222"), .price = price, .cost = 1, .stock = 30,
                .trackStock = true, .isActive = true, .createdAt = now()};
  };
  const Item plain = biscuit("Biscoito Maria 200g", 4.5, 0xFF8D6E63);
  const Item promo = biscuit("Biscoito Maria 200g Leve 3", 12.0, 0xFFFB8C00);
  QCoro::waitFor(ItemRepository::save(plain));
  QCoro::waitFor(ItemRepository::save(promo));
  PosController* pos = h.signIn("1111");
  ASSERT_NE(pos, nullptr);
  ASSERT_TRUE(h.waitFor([&] { return h.visible(cardName(h.shop.bread).c_str()); }));

  h.scan("7896000111222");
  ASSERT_TRUE(h.waitOpened("productPickDialog"));
  QObject* pick = h.find("productPickDialog");
  ASSERT_TRUE(h.waitFor([&] { return h.visible("pickProduct_1", pick); }));
  EXPECT_EQ(h.text("pickProductName", h.find("pickProduct_0", pick)), "Biscoito Maria 200g");
  EXPECT_EQ(h.text("pickProductName", h.find("pickProduct_1", pick)), "Biscoito Maria 200g Leve 3");
  EXPECT_EQ(h.text("pickProductPrice", h.find("pickProduct_1", pick)), "R$12.00");
  EXPECT_EQ(pos->dialogs()->pick()->rows()->count(), 2);
  EXPECT_TRUE(pos->cart().empty()) << "nothing goes in before the pick";
  h.shoot("pos_scan_pick");

  h.click("pickProduct_1", pick);
  ASSERT_TRUE(h.waitFor([&] { return pos->cart().lines().size() == 1; }));
  EXPECT_EQ(pos->cart().lines()[0].productId, promo.id);
  ASSERT_TRUE(h.waitFor([&] { return !h.visible("productPickDialog"); }));

  // The scan field has the keyboard again; Escape closes a pick unused.
  h.scan("7896000111222");
  ASSERT_TRUE(h.waitOpened("productPickDialog"));
  QTest::keyClick(h.window(), Qt::Key_Escape);
  ASSERT_TRUE(h.waitFor([&] { return !h.visible("productPickDialog"); }));
  EXPECT_EQ(pos->cart().lines().size(), 1u);
  h.scan(h.shop.coffee.barcode.value());
  ASSERT_TRUE(h.waitFor([&] { return pos->cart().lines().size() == 2; }));
}

// A search that matches more products than a screen holds: the grid shows
// its first page, and scrolling with the mouse wheel brings the next ones
// until every match is there.
TEST(PosJourney, ASearchOverManyProductsFillsTheGridAsItScrolls) {
  Harness& h = Harness::get();
  std::vector<Item> biscuits;
  for (int i = 0; i < 150; ++i) {
    biscuits.push_back(Item{.id = generateId(), .storeId = h.shop.store.id,
                            .name = "Biscoito " + std::to_string(100 + i), .colorInt = 0xFF8D6E63,
                            .price = 2.5 + i % 7, .cost = 1, .stock = 30, .trackStock = true,
                            .isActive = true, .createdAt = now()});
  }
  QCoro::waitFor(ItemRepository::saveAll(biscuits));
  PosController* pos = h.signIn("1111");
  ASSERT_NE(pos, nullptr);
  ProductListModel* rows = pos->productModel();
  h.click("searchBox");
  h.journey().typeText("biscoito");
  ASSERT_TRUE(h.waitFor([&] {
    return rows->rowCount() == int(ProductListModel::kPage) && h.visible(cardName(biscuits[0]).c_str());
  }));
  h.shoot("pos_search_first_page");

  QQuickItem* grid = h.find("productGrid");
  ASSERT_NE(grid, nullptr);
  const QPointF centre = grid->mapToScene(QPointF(grid->width() / 2, grid->height() / 2));
  // Wheel turns a mouse gives: three notches at a time, some apart.
  ulong timestamp = 0;
  const auto wheel = [&] {
    QWheelEvent event(centre, h.window()->mapToGlobal(centre), QPoint(), QPoint(0, -360),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    event.setTimestamp(timestamp += 100);
    QGuiApplication::sendEvent(h.window(), &event);
  };
  ASSERT_TRUE(h.waitFor([&] {
    wheel();
    QTest::qWait(20);
    return rows->rowCount() == 150 && h.visible(cardName(biscuits.back()).c_str());
  })) << "rows " << rows->rowCount();
  EXPECT_FALSE(rows->canFetchMore({}));
  h.shoot("pos_search_scrolled_to_the_end");
}

}  // namespace
}  // namespace sorvanta
