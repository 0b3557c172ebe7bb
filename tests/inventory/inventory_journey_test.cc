// The inventory through the real window, on real boxes in a temporary
// HOME: the owner sells a bag of rice at the counter, then on the
// inventory page receives goods, writes off a loss and corrects a count,
// and reads the product's movements, the counter's sale among them. A
// manager without the adjustment key sees the movements but no adjust.
//
// With SORVANTA_SHOTS_DIR set, the journey saves screenshots of the page,
// the adjustment dialog (with its messages) and the history, in both
// themes at 1024 x 700 and 1366 x 768 (run under Xvfb with the xcb
// platform for faithful pictures).
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>
#include <memory>

#include "app/app_shell.h"
#include "app/core/confirm_dialog_service.h"
#include "app/core/controller_registry.h"
#include "app/core/hash_pin.h"
#include "app/core/notification_center.h"
#include "app/data_wiring.h"
#include "app/journey/journey_window.h"
#include "data/catalog_repositories.h"
#include "data/offline_db.h"
#include "data/record_id.h"
#include "data/sales_repositories.h"
#include "data/setup_repositories.h"
#include "inventory/inventory_controller.h"

namespace sorvanta {
namespace {

constexpr int kWaitMs = 15000;

// The shop: its owner (PIN 1234) with an open shift, a manager who may
// only view the inventory (PIN 5678), and products that track stock, one
// sold by weight, and one that does not track it.
struct Shop {
  Store store;
  User owner, manager;
  POSDevice terminal;
  CashRegister shift;
  Item rice, flour, beans, oil, bags;

  void fill() {
    const Instant t = now();
    store = Store{.id = generateId(), .ownerId = generateId(), .name = "Mercadinho Boa Vista",
                  .countryCode = "BR", .currencyCode = "BRL", .currencySymbol = "R$",
                  .createdAt = t};
    owner = User{.id = store.ownerId, .storeId = store.id, .name = "Olga Souza",
                 .pincode = hashPin(QStringLiteral("1234")), .role = UserRole::owner,
                 .createdAt = t};
    manager = User{.id = generateId(), .storeId = store.id, .name = "Mauro Lima",
                   .pincode = hashPin(QStringLiteral("5678")), .role = UserRole::manager,
                   .permissions = {"inventory.view"}, .createdAt = t};
    terminal = POSDevice{.id = generateId(), .name = "Caixa 1", .storeId = store.id,
                         .isActive = true, .createdAt = t};
    shift = CashRegister{.id = generateId(), .storeId = store.id, .posId = terminal.id,
                         .posName = terminal.name, .userId = owner.id, .userName = owner.name,
                         .initialCash = 100, .status = ShiftStatus::open, .openedAt = t};
    auto item = [&](const char* name, const char* sku, const char* barcode, int64_t stock,
                    bool track, int64_t color) {
      Item i{.id = generateId(), .storeId = store.id, .name = name, .colorInt = color,
             .price = 9.9, .cost = 5, .stock = stock, .trackStock = track, .isActive = true,
             .createdAt = t};
      if (*sku) i.sku = sku;
      if (*barcode) i.barcode = barcode;
      return i;
    };
    bags = item("Sacola Retornável", "SAC-01", "7891000900900", 0, false, 0xFF00897B);
    oil = item("Óleo de Soja 900ml", "OLE-900", "", 0, true, 0xFFFBC02D);
    beans = item("Feijão Carioca 1kg", "", "7891000500500", 3, true, 0xFF6D4C41);
    flour = item("Farinha de Trigo", "FAR-KG", "2000000000028", 1500, true, 0xFFB0BEC5);
    flour.soldBy = SoldBy::fraction;
    flour.unitDisplay = UnitDisplay::kg;
    rice = item("Arroz Agulhinha Tipo 1 5kg", "ARZ-5", "7891000100100", 10, true, 0xFFE53935);

    QCoro::waitFor(StoreRepository::save(store));
    QCoro::waitFor(saveUser(owner));
    QCoro::waitFor(saveUser(manager));
    QCoro::waitFor(POSDeviceRepository::save(terminal));
    QCoro::waitFor(ShiftRepository::save(shift));
    // The newest first on the page: the rice leads.
    for (const Item& i : {bags, oil, beans, flour, rice}) QCoro::waitFor(ItemRepository::save(i));
  }
};

class Harness {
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

  // Signs in with the PIN and waits for the main layout.
  bool signIn(const char* pin) {
    if (shell_->router().currentRoute() == QLatin1String("/home")) {
      waitForQuietSnackbar();
      click("logoutButton");
      if (!waitFor([] { return ConfirmDialogService::instance().open(); })) return false;
      click("confirmAccept");
    }
    window_.start();
    window()->showNormal();
    window()->resize(1366, 768);
    if (!window_.waitForRoute("/login")) return false;
    if (!waitFor([&] { return find("pinLoginPage") != nullptr; })) return false;
    for (const char* d = pin; *d; ++d) click((std::string("key_") + *d).c_str());
    if (!window_.waitForRoute("/home")) return false;
    return waitFor([&] { return visible("mainLayout"); });
  }

  InventoryController* openInventory() {
    click(testing::navEntry(*shell_, "nav.inventory").constData());
    if (!waitFor([&] { return visible("inventoryPage"); })) return nullptr;
    return ControllerRegistry::instance().find<InventoryController>();
  }

  // A scanner: the code typed into the window, then Enter.
  void scan(const std::string& code) {
    window_.typeText(code.c_str());
    QTest::keyClick(window(), Qt::Key_Return);
  }

  // Screenshots in both themes at both window sizes, once no notification
  // floats over the window.
  void shoot(const char* name) {
    if (qEnvironmentVariableIsEmpty("SORVANTA_SHOTS_DIR")) return;
    waitForQuietSnackbar();
    for (const QSize size : {QSize(1024, 700), QSize(1366, 768)}) {
      window()->resize(size);
      QTest::qWait(150);
      window_.shoot(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(size.width()).toUtf8().constData());
    }
  }

  // The dialog (a popup) of that name: its content once open.
  QQuickItem* waitOpened(const char* name) { return window_.waitPopupOpened(name); }
  bool dialogShown(const char* name) { return window_.popupShown(name); }

  bool waitContentOpened(const char* name) { return window_.waitContentOpened(name); }
  void waitForQuietSnackbar() {
    NotificationCenter& bars = NotificationCenter::instance();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bars.active(); }, 10000))
        << bars.message().toStdString() << " and " << bars.waiting() << " waiting";
  }

 private:
  Harness()
      : home_(std::make_unique<QTemporaryDir>()),
        app_(testing::makeJourneyApp(home_->path())),
        shell_(std::make_unique<AppShell>(dataSessionLookups())),
        window_(*shell_, kWaitMs, /*settleMs=*/400) {
    QCoro::waitFor(OfflineDB::init());
    shop.fill();
    // Short bars: a notification queued behind two others does not hold a
    // screenshot back for ten seconds.
    NotificationCenter::instance().setTiming(100, 300);
  }

  static inline Harness* instance_ = nullptr;
  std::unique_ptr<AppShell> shell_;
  testing::JourneyWindow window_;
};

const ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(
    new testing::ShutdownAfterTests<&Harness::shutdown>);

int64_t storedStock(const Item& item) {
  return QCoro::waitFor(ItemRepository::getById(item.id))->stock;
}

// The row of `item` on the page, or -1.
int rowOf(const InventoryController& inventory, const Item& item) {
  for (int i = 0; i < inventory.count(); ++i) {
    if (inventory.items()[size_t(i)].id == item.id) return i;
  }
  return -1;
}

std::string named(const char* prefix, int row) { return prefix + std::to_string(row); }

TEST(InventoryJourney, ReceiveWriteOffCorrectAndReadTheMovements) {
  Harness& h = Harness::get();
  const Shop& shop = h.shop;
  ASSERT_TRUE(h.signIn("1234"));

  // A bag of rice sold at the counter.
  h.click(testing::navEntry(h.journey().shell(), "nav.pos").constData());
  ASSERT_TRUE(h.waitFor([&] { return h.visible("posPage"); }));
  h.click("searchBox");
  h.scan(shop.rice.barcode.value());
  ASSERT_TRUE(h.waitFor([&] { return h.visible("chargeButton"); }));
  h.click("chargeButton");
  ASSERT_TRUE(h.waitContentOpened("paymentDialog"));
  QObject* pay = h.find("paymentDialog");
  for (const char* key : {"key1", "key0", "key0"}) h.click(key, pay);
  h.click("completeSaleButton", pay);
  ASSERT_TRUE(h.waitFor([&] { return h.visible("saleCompleteView", pay); }));
  h.click("newSaleButton", pay);
  ASSERT_TRUE(h.waitFor([&] { return !h.visible("paymentDialog"); }));
  ASSERT_EQ(storedStock(shop.rice), 9);

  // The page: the tracked products, the bags (not tracked) left out.
  InventoryController* inventory = h.openInventory();
  ASSERT_NE(inventory, nullptr);
  ASSERT_TRUE(h.waitFor([&] { return inventory->count() == 4 && !inventory->loading(); }));
  EXPECT_EQ(rowOf(*inventory, shop.bags), -1);
  const int rice = rowOf(*inventory, shop.rice);
  ASSERT_GE(rice, 0);
  ASSERT_TRUE(h.waitFor([&] { return h.visible(named("inventoryRow_", rice).c_str()); }));
  QQuickItem* riceRow = h.find(named("inventoryRow_", rice).c_str());
  EXPECT_EQ(h.text("stockBadge", riceRow), "9");
  EXPECT_EQ(h.text("cardCount", h.find("lowStockCard")), "1");   // the beans
  EXPECT_EQ(h.text("cardCount", h.find("outOfStockCard")), "1");  // the oil
  EXPECT_EQ(h.text("cardCount", h.find("inStockCard")), "2");     // rice and flour
  h.waitForQuietSnackbar();
  h.shoot("inventory_page");

  // Goods received: 12 bags in for a purchase.
  h.click(named("adjustButton_", rice).c_str());
  QObject* dialog = h.waitOpened("stockAdjustDialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(h.text("adjustCurrentStock", dialog), "Estoque Atual: 9");
  EXPECT_FALSE(h.visible("newStockPreview", dialog));
  h.journey().typeText("12");  // the quantity has the keyboard
  ASSERT_TRUE(h.waitFor([&] { return h.visible("newStockPreview", dialog); }));
  EXPECT_EQ(h.text("newStockText", dialog), "21");
  h.shoot("adjust_dialog_stock_in");
  h.click("saveButton", dialog);
  ASSERT_TRUE(h.waitFor([&] { return !h.dialogShown("stockAdjustDialog"); }));
  ASSERT_TRUE(h.waitFor([&] { return storedStock(shop.rice) == 21; }));
  ASSERT_TRUE(h.waitFor([&] { return h.text("stockBadge", riceRow) == "21"; }));

  // A loss written off: 2 bags out, damaged.
  h.click(named("adjustButton_", rice).c_str());
  dialog = h.waitOpened("stockAdjustDialog");
  ASSERT_NE(dialog, nullptr);
  h.click("typeChip_1", dialog);
  h.click("reasonChoice", dialog);
  h.click("reason_2");
  ASSERT_TRUE(h.waitFor([&] { return h.text("reasonChoiceText", dialog) == "Avaria"; }));
  // The list closes before the next press reaches the dialog.
  ASSERT_TRUE(h.waitFor([&] { return !h.visible("reason_2"); }));
  h.click("quantityField", dialog);
  h.journey().typeText("2");
  h.click("notesInput", dialog);
  h.journey().typeText("Saco rasgado no estoque");
  EXPECT_EQ(inventory->adjustForm()->notes()->text(), "Saco rasgado no estoque");
  EXPECT_EQ(h.text("newStockText", dialog), "19");
  h.shoot("adjust_dialog_write_off");
  h.click("saveButton", dialog);
  ASSERT_TRUE(h.waitFor([&] { return !h.dialogShown("stockAdjustDialog"); }));
  ASSERT_TRUE(h.waitFor([&] { return storedStock(shop.rice) == 19; }));

  // A count: saving without a quantity, then with 0, shows the messages
  // and keeps the dialog; 18 replaces the stock.
  h.click(named("adjustButton_", rice).c_str());
  dialog = h.waitOpened("stockAdjustDialog");
  ASSERT_NE(dialog, nullptr);
  h.click("typeChip_2", dialog);
  h.click("saveButton", dialog);
  ASSERT_TRUE(h.waitFor([&] { return h.text("fieldError", h.find("quantityField", dialog)) == "Required"; }));
  h.click("quantityField", dialog);
  h.journey().typeText("0");
  h.click("saveButton", dialog);
  ASSERT_TRUE(h.waitFor([&] { return h.text("fieldError", h.find("quantityField", dialog)) == "Must be > 0"; }));
  EXPECT_TRUE(h.dialogShown("stockAdjustDialog"));
  h.shoot("adjust_dialog_errors");
  h.click("quantityField", dialog);
  QTest::keyClick(h.window(), Qt::Key_Backspace);
  h.journey().typeText("18");
  h.click("saveButton", dialog);
  ASSERT_TRUE(h.waitFor([&] { return !h.dialogShown("stockAdjustDialog"); }));
  ASSERT_TRUE(h.waitFor([&] { return storedStock(shop.rice) == 18; }));

  // The movements: the count, the loss, the receipt and the sale.
  h.click(named("movementsButton_", rice).c_str());
  QObject* history = h.waitOpened("stockMovementsDialog");
  ASSERT_NE(history, nullptr);
  ASSERT_TRUE(h.waitFor([&] { return inventory->movements()->rows()->count() == 4; }));
  const auto quantities = [&] {
    std::vector<QString> q;
    for (int i = 0; i < inventory->movements()->rows()->count(); ++i) {
      q.push_back(h.text("movementQuantity", h.find(named("movement_", i).c_str(), history)));
    }
    return q;
  };
  ASSERT_TRUE(h.waitFor([&] { return h.visible("movement_3", history); }));
  EXPECT_EQ(quantities(), (std::vector<QString>{"=18", "-2", "+12", "-1"}));
  EXPECT_EQ(h.text("movementReason", h.find("movement_3", history)), "Venda");
  EXPECT_EQ(h.text("movementsStoredStock", history), "Estoque Atual: 18");
  EXPECT_TRUE(h.visible("movementNotes", h.find("movement_1", history)));
  EXPECT_FALSE(h.visible("movementNotes", h.find("movement_0", history)));
  h.waitForQuietSnackbar();
  h.shoot("movements_dialog");
  h.click("filterChip_1", history);  // stock out: the loss and the sale
  ASSERT_TRUE(h.waitFor([&] { return inventory->movements()->rows()->count() == 2; }));
  EXPECT_EQ(quantities(), (std::vector<QString>{"-2", "-1"}));
  h.shoot("movements_dialog_stock_out");
  h.click("movementsClose", history);
  ASSERT_TRUE(h.waitFor([&] { return !h.dialogShown("stockMovementsDialog"); }));

  // The flour, in kilograms: 0.5 kg in.
  const int flour = rowOf(*inventory, shop.flour);
  h.click(named("adjustButton_", flour).c_str());
  dialog = h.waitOpened("stockAdjustDialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(h.text("adjustCurrentStock", dialog), "Estoque Atual: 1.5 kg");
  EXPECT_EQ(h.text("quantitySuffix", dialog), "kg");
  h.journey().typeText("0,5");  // the comma is the decimal point too
  EXPECT_EQ(h.text("newStockText", dialog), "2 kg");
  h.shoot("adjust_dialog_kilograms");
  QTest::keyClick(h.window(), Qt::Key_Return);  // Enter saves
  ASSERT_TRUE(h.waitFor([&] { return !h.dialogShown("stockAdjustDialog"); }));
  ASSERT_TRUE(h.waitFor([&] { return storedStock(shop.flour) == 2000; }));
}

TEST(InventoryJourney, WithoutTheAdjustKeyOnlyTheMovementsShow) {
  Harness& h = Harness::get();
  ASSERT_TRUE(h.signIn("5678"));
  InventoryController* inventory = h.openInventory();
  ASSERT_NE(inventory, nullptr);
  ASSERT_TRUE(h.waitFor([&] { return h.visible("inventoryRow_0"); }));
  EXPECT_TRUE(h.visible("movementsButton_0"));
  EXPECT_FALSE(h.visible("adjustButton_0"));
  h.shoot("inventory_page_view_only");
}

}  // namespace
}  // namespace sorvanta
