// A new shop's first day on one PC, through the real window on a fresh
// data folder, as the shop does it: the setup wizard; the settings (store
// texts, tax, a discount preset, a card method, a network receipt printer
// served by a TCP listener of the test); a product from the product
// template, one with a picture and one sold by weight; goods received; a
// cashier's shift with three sales whose receipts are checked byte for
// byte; cash out; the close with a count and its printed report; the shifts
// export; a backup and its restore. Each step checks what the shop would.
//
// The steps run in order in one process; a step that fails ends the
// journey. The pages still to come have their steps named where they
// belong (see the step list at the end).
//
// With SORVANTA_SHOTS_DIR set, every page and dialog on the way is saved in
// both themes at 1366 x 768 and 1024 x 700, the first pages in English as
// well (run under Xvfb with the xcb platform for faithful pictures).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>
#include <memory>
#include <string>
#include <vector>

#include "app/app_shell.h"
#include "app/core/confirm_dialog_service.h"
#include "app/core/controller_registry.h"
#include "app/core/file_dialog_service.h"
#include "app/core/hash_pin.h"
#include "app/core/notification_center.h"
#include "app/core/session_controller.h"
#include "app/core/ui_text.h"
#include "app/data_wiring.h"
#include "app/journey/journey_driver.h"
#include "app/journey/journey_window.h"
#include "backup/backup_controller.h"
#include "backup/backup_feature.h"
#include "backup/backup_service.h"
#include "catalog/products_controller.h"
#include "data/box_gate.h"
#include "inventory/inventory_controller.h"
#include "data/catalog_repositories.h"
#include "data/offline_db.h"
#include "data/record_id.h"
#include "data/sales_repositories.h"
#include "data/setup_repositories.h"
#include "data/storage_service.h"
#include "pos/pos_controller.h"
#include "printing/raw_sink.h"
#include "printing/receipt_builder.h"
#include "printing/receipt_context.h"
#include "printing/receipt_layouts.h"
#include "reports/dashboard_controller.h"
#include "reports/reports_controller.h"
#include "sales/sales_history_controller.h"
#include "sales/sales_records.h"
#include "settings/settings_controller.h"
#include "shifts/shift_controller.h"
#include "spreadsheets/xlsx_reader.h"

namespace sorvanta {
namespace {

constexpr int kWaitMs = 15000;

// The one application of the process, on a fresh HOME of its own.
class Harness {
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

  AppShell& shell() { return *shell_; }
  testing::JourneyWindow& window() { return window_; }
  testing::JourneyDriver& driver() { return driver_; }
  testing::BarMessages& bars() { return bars_; }
  testing::RawSink& printer() { return printer_; }
  QString home() const { return home_->path(); }
  SessionController& session() { return shell_->session(); }
  // What a restore asked of the program's restart.
  static std::vector<std::string>& restarts() {
    static std::vector<std::string> asked;
    return asked;
  }

 private:
  // The restart that a restore asks for, as the features take it when they
  // are made: the "new process" is the journey, which opens the data again.
  static bool fakeTheRestart() {
    Restarter fake;
    fake.stopLanServer = [] { restarts().push_back("stop server"); };
    fake.startLanServer = [] { restarts().push_back("start server"); };
    fake.startProgram = [] {
      restarts().push_back("start");
      return true;
    };
    fake.exit = [](int code) { restarts().push_back("exit " + std::to_string(code)); };
    setBackupRestarterForTesting(fake);
    return true;
  }

  Harness()
      : home_(std::make_unique<QTemporaryDir>()),
        app_(testing::makeJourneyApp(home_->path())),
        restartFaked_(fakeTheRestart()),
        shell_(std::make_unique<AppShell>(dataSessionLookups())),
        window_(*shell_, kWaitMs, /*settleMs=*/400),
        driver_(window_, kWaitMs),
        bars_(app_) {
    QCoro::waitFor(OfflineDB::init());
  }

  static inline Harness* instance_ = nullptr;
  std::unique_ptr<QTemporaryDir> home_;
  QGuiApplication* app_;
  bool restartFaked_;
  std::unique_ptr<AppShell> shell_;
  testing::JourneyWindow window_;
  testing::JourneyDriver driver_;
  testing::BarMessages bars_;
  testing::RawSink printer_;
};

const ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(
    new testing::ShutdownAfterTests<&Harness::shutdown>);

template <class T>
T& registered() {
  T* found = ControllerRegistry::instance().find<T>();
  EXPECT_NE(found, nullptr);
  return *found;
}

class OnePcJourney : public ::testing::Test {
 protected:
  Harness& h = Harness::get();
  testing::JourneyWindow& w = h.window();
  testing::JourneyDriver& d = h.driver();

  bool wait(const std::function<bool()>& done) { return QTest::qWaitFor(done, kWaitMs); }
  bool notified(const char* key) { return h.bars().waitFor(key, kWaitMs); }
  QString text(const char* name, QQuickItem* in = nullptr) {
    QQuickItem* item = d.find(name, in);
    return item ? item->property("text").toString() : QString();
  }

  // Screenshots in both themes at both sizes; with `english`, again in
  // English. The window is left at a shop's screen size.
  void shoot(const char* name, bool english = false) {
    if (qEnvironmentVariableIsEmpty("SORVANTA_SHOTS_DIR")) return;
    d.waitForNoBar();
    for (const bool en : {false, true}) {
      if (en && !english) break;
      if (en) h.shell().settings().setLocale(QStringLiteral("en"));
      for (const QSize size : {QSize(1024, 700), QSize(1366, 768)}) {
        w.window()->resize(size);
        QTest::qWait(150);
        w.shoot(QStringLiteral("day_%1_%2%3")
                    .arg(QLatin1String(name))
                    .arg(size.width())
                    .arg(en ? QStringLiteral("_en") : QString())
                    .toUtf8()
                    .constData());
      }
      if (en) h.shell().settings().setLocale(QStringLiteral("pt"));
    }
    w.window()->resize(1366, 768);
  }

  void open(const char* navLabel, const char* page) {
    d.waitForNoBar();
    d.click(testing::navEntry(h.shell(), navLabel).constData());
    ASSERT_NE(d.waitFor(page), nullptr) << page;
  }

  // Presses the keys of `digits` ("12.5") on the keypad inside `scope`.
  void keys(QQuickItem* scope, const char* digits) {
    for (const char* c = digits; *c; ++c) {
      const std::string key = *c == '.' ? std::string("keyPoint") : std::string("key") + *c;
      d.click(key.c_str(), scope);
    }
  }

  // The content of the counter's dialog `name` once it is shown and done
  // with its opening animation (a press during it may miss); null when it
  // did not open.
  QQuickItem* counterDialog(const char* name) {
    QQuickItem* content = nullptr;
    const bool opened = wait([&] {
      content = d.find(name);
      QQuickItem* popup = content;
      while (popup && qstrcmp(popup->metaObject()->className(), "QQuickPopupItem") != 0) {
        popup = popup->parentItem();
      }
      return popup && popup->opacity() > 0.999 && popup->scale() > 0.999;
    });
    EXPECT_TRUE(opened) << name;
    return opened ? content : nullptr;
  }

  // Clicks the field and types into it.
  void typeInto(const char* field, const char* text, QQuickItem* in = nullptr) {
    d.click(field, in);
    d.type(text);
  }

  void signIn(const char* pin) {
    if (h.shell().router().currentRoute() != QLatin1String("/login")) w.start();
    ASSERT_TRUE(w.waitForRoute("/login"));
    ASSERT_NE(d.waitFor("pinLoginPage"), nullptr);
    for (const char* c = pin; *c; ++c) d.click((std::string("key_") + *c).c_str());
    ASSERT_TRUE(w.waitForRoute("/home"));
  }

  // Signs out; the leaving page goes without a word in the log.
  void logOut() {
    d.waitForNoBar();
    d.click("logoutButton");
    d.confirm();
    ASSERT_TRUE(w.waitForRoute("/login"));
    ASSERT_NE(d.waitFor("pinLoginPage"), nullptr);
    QTest::qWait(200);
  }

  // A scanner: the code typed into the window, then Enter.
  void scan(const std::string& code) {
    d.type(code.c_str());
    d.key(Qt::Key_Return);
  }

  // What the counter's and the shifts' checks share.
  struct Day {
    Item imported;  // from the product template
    Item cheese;    // sold by weight, with a picture
    std::vector<Sale> sales;
    Sale refund;  // the record of the partial refund
    Customer customer;
    CashRegister closed;
    QString backupFile;
  };


  static inline Day day;

  // ---- The steps, in the order of the day. ----
 public:

  void setupWizard() {
    w.start();
    w.window()->showNormal();
    w.window()->resize(1366, 768);
    ASSERT_TRUE(w.waitForRoute("/setup"));
    ASSERT_NE(d.waitFor("storeNameField"), nullptr);
    shoot("wizard_store", true);
    typeInto("fieldInput", "Emporio Sol", d.find("storeNameField"));
    d.click("countryPickerField");
    QQuickItem* search = d.waitFor("countrySearch");
    ASSERT_NE(search, nullptr);
    QTest::qWait(300);  // the sheet has risen
    d.click("searchInput", search);
    d.type("brazil");
    d.click("countryTile_BR");
    ASSERT_TRUE(wait([&] { return text("countryFieldText") == QLatin1String("Brasil") ||
                                  text("countryFieldText") == QLatin1String("Brazil"); }));
    d.click("setupNextButton");
    ASSERT_NE(d.waitFor("ownerNameField"), nullptr);
    typeInto("fieldInput", "Rita Alves", d.find("ownerNameField"));
    shoot("wizard_owner");
    d.click("setupNextButton");
    ASSERT_NE(d.waitFor("pinField"), nullptr);
    typeInto("fieldInput", "2580", d.find("pinField"));
    typeInto("fieldInput", "2580", d.find("confirmPinField"));
    shoot("wizard_pin");
    d.click("setupNextButton");
    ASSERT_TRUE(w.waitForRoute("/home"));
    ASSERT_TRUE(h.session().currentUser().has_value());
    EXPECT_EQ(h.session().currentUser()->role, UserRole::owner);
    const std::optional<Store> store = QCoro::waitFor(StoreRepository::get());
    ASSERT_TRUE(store.has_value());
    EXPECT_EQ(store->name, "Emporio Sol");
    EXPECT_EQ(store->currencyCode, "BRL");
    shoot("dashboard", true);
  }

  void settings() {
    open("nav.settings", "settingsPage");
    SettingsController& settings = registered<SettingsController>();
    ASSERT_NE(d.waitFor("generalSettingsTab"), nullptr);

    // The store's receipt texts and its tax.
    d.click("receiptHeaderField");
    d.type("CNPJ 12.345.678/0001-99");
    d.click("receiptFooterField");
    d.type("Volte sempre");
    d.retype("taxRateField", "10");
    d.retype("taxNameField", "ICMS");
    shoot("settings_general", true);
    d.click("saveStoreButton");
    ASSERT_TRUE(notified("settings.saved.success"));
    const Store& store = *h.session().currentStore();
    EXPECT_EQ(store.headerLine, "CNPJ 12.345.678/0001-99");
    EXPECT_EQ(store.footerLine, "Volte sempre");
    EXPECT_EQ(store.taxRate, 10);
    EXPECT_EQ(store.taxName, "ICMS");

    // A discount preset: 10 %.
    d.selectTab(1);
    ASSERT_NE(d.waitFor("discountsTab"), nullptr);
    d.clickSettled("createDiscountButton");
    ASSERT_TRUE(d.dialogOpen("discountFormDialog"));
    d.click("nameField");
    d.type("Promo");
    d.click("valueField");
    d.type("10");
    shoot("settings_discount_dialog");
    d.key(Qt::Key_Return);
    ASSERT_TRUE(d.dialogClosed("discountFormDialog"));
    ASSERT_TRUE(wait([] { return QCoro::waitFor(DiscountRepository::getAll()).size() == 1; }));

    // A card method beside the built-in cash.
    d.selectTab(2);
    ASSERT_NE(d.waitFor("paymentMethodsTab"), nullptr);
    d.clickSettled("createPaymentMethodButton");
    ASSERT_TRUE(d.dialogOpen("paymentMethodFormDialog"));
    d.type("Cartao");
    d.click("typeChip_1");
    d.key(Qt::Key_Return);
    ASSERT_TRUE(d.dialogClosed("paymentMethodFormDialog"));
    ASSERT_TRUE(wait([] { return QCoro::waitFor(PaymentMethodRepository::getAll()).size() == 1; }));
    shoot("settings_payment_methods");

    // The receipt printer on the network, made the default.
    d.selectTab(4);
    ASSERT_NE(d.waitFor("printersTab"), nullptr);
    d.click("createPrinterButton");
    ASSERT_TRUE(d.dialogOpen("printerFormDialog"));
    d.type("Balcao");
    d.click("protocolChip_ethernet");
    d.click("addressField");
    d.type("127.0.0.1");
    d.retype("portField", std::to_string(h.printer().port()).c_str());
    shoot("settings_printer_dialog");
    d.key(Qt::Key_Return);
    ASSERT_TRUE(d.dialogClosed("printerFormDialog"));
    ASSERT_NE(d.waitFor("printerCard_0"), nullptr);
    if (!QCoro::waitFor(PrinterRepository::getAll()).at(0).isDefault) {
      d.waitForNoBar();
      d.pickFromMenu("printerCard_0", "menuSetDefault");
    }
    ASSERT_TRUE(wait([] {
      const std::vector<Printer> printers = QCoro::waitFor(PrinterRepository::getAll());
      return printers.size() == 1 && printers[0].isDefault;
    }));
    shoot("settings_printers", true);
    EXPECT_EQ(settings.selectedTab(), 4);
  }

  void catalogue() {
    // The product template, saved and imported as it is: its example row
    // becomes a product.
    open("nav.products", "productsPage");
    ProductsController& products = registered<ProductsController>();
    const QString templateFile = QDir(h.home()).filePath("produtos_modelo.xlsx");
    FileDialogService::instance().setAnswerer(
        [templateFile](const FileDialogRequest&) { return std::optional<QString>(templateFile); });
    const auto workbookAction = [&](const char* entry) {
      d.waitForNoBar();
      d.click("importExportMenuButton", d.find("productWorkbookMenu"));
      d.click(entry);
      ASSERT_TRUE(d.dialogOpen("importExportDialog"));
      shoot(entry);
      d.click("actionButton");
      ASSERT_TRUE(d.dialogClosed("importExportDialog"));
    };
    workbookAction("templateEntry");
    ASSERT_TRUE(wait([&] { return QFile::exists(templateFile); }));
    workbookAction("importEntry");
    ASSERT_TRUE(wait([&] { return products.count() == 1; }));
    day.imported = products.products().front();
    EXPECT_EQ(day.imported.name, "Coca-Cola 350ml");
    EXPECT_EQ(day.imported.price, 25);
    EXPECT_EQ(day.imported.stock, 100);
    EXPECT_EQ(day.imported.barcode, std::optional<std::string>("123456789"));

    // A cheese sold by weight, with a picture through the crop dialog.
    const QString picture = QDir(h.home()).filePath("queijo.png");
    QImage photo(900, 600, QImage::Format_RGB32);
    photo.fill(QColor(0xF2, 0xD0, 0x6B));
    photo.save(picture, "PNG");
    FileDialogService::instance().setAnswerer(
        [picture](const FileDialogRequest&) { return std::optional<QString>(picture); });
    d.waitForNoBar();
    d.click("createProductButton");
    ASSERT_TRUE(d.dialogOpen("productFormDialog"));
    QQuickItem* editor = d.waitFor("productNameField");
    ASSERT_NE(editor, nullptr);
    typeInto("productNameField", "Queijo Minas");
    d.click("soldByPicker");
    d.click("soldByChoice_1");
    ASSERT_NE(d.waitFor("unitPicker"), nullptr);
    typeInto("priceInput", "40");
    typeInto("stockInput", "2");
    typeInto("barcodeField", "2000000000017");
    d.click("imageTile");
    ASSERT_TRUE(d.dialogOpen("cropImageDialog"));
    d.click("cropDoneButton");
    ASSERT_TRUE(wait([&] { return products.form()->hasImage(); }));
    ASSERT_TRUE(d.dialogClosed("cropImageDialog"));
    shoot("product_editor");
    d.click("saveButton", d.find("productFormDialog"));
    ASSERT_TRUE(wait([&] { return products.count() == 2; }));
    FileDialogService::instance().setAnswerer({});
    day.cheese = products.products().front();
    EXPECT_EQ(day.cheese.soldBy, SoldBy::fraction);
    EXPECT_EQ(day.cheese.unitDisplay, UnitDisplay::kg);
    EXPECT_EQ(day.cheese.stock, 2000);
    ASSERT_TRUE(day.cheese.imagePath.has_value());
    EXPECT_FALSE(QImage(StorageService::resolvePath(QString::fromStdString(*day.cheese.imagePath))).isNull());
    shoot("products", true);
  }

  void receiveStock() {
    open("nav.inventory", "inventoryPage");
    // The row of the imported product; 24 more arrive.
    InventoryController& inventory = registered<InventoryController>();
    int row = -1;
    ASSERT_TRUE(wait([&] {
      for (int i = 0; i < inventory.count(); ++i) {
        if (inventory.items()[size_t(i)].id == day.imported.id) row = i;
      }
      return row >= 0;
    }));
    QQuickItem* button = d.waitFor(("adjustButton_" + std::to_string(row)).c_str());
    ASSERT_NE(button, nullptr);
    shoot("inventory");
    d.reveal(button);
    w.clickItem(button);
    ASSERT_TRUE(d.dialogOpen("stockAdjustDialog"));
    d.type("24");  // the quantity has the keyboard
    shoot("stock_adjust_dialog");
    d.click("saveButton", d.find("stockAdjustDialog"));
    ASSERT_TRUE(d.dialogClosed("stockAdjustDialog"));
    ASSERT_TRUE(wait([&] { return QCoro::waitFor(ItemRepository::getById(day.imported.id))->stock == 124; }));
    const std::vector<Inventory> moves = QCoro::waitFor(InventoryRepository::byItem(day.imported.id));
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.front().type, InventoryType::stockIn);
    EXPECT_EQ(moves.front().quantity, 24);
  }

  // The receipt of the sale just completed, printed from the sale-complete
  // view, against the stored sale's layout; then the next sale.
  void printAndCheckReceipt(QQuickItem* payment) {
    PosController& pos = registered<PosController>();
    ASSERT_TRUE(pos.lastSale().has_value());
    const Sale sale = *pos.lastSale();
    const std::optional<vorn::Map> stored = QCoro::waitFor(OfflineDB::get("sales", sale.id));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(Sale::fromJson(*stored), sale);
    const int before = h.printer().finished();
    d.click("printReceiptButton", payment);
    ASSERT_TRUE(wait([&] { return h.printer().finished() == before + 1; }));
    const Printer printer = QCoro::waitFor(PrinterRepository::getAll()).at(0);
    EXPECT_EQ(h.printer().received(before),
              ReceiptBuilder::buildSaleReceipt(receiptContextFor(*h.session().currentStore(), QStringLiteral("pt")),
                                               sale, printer, /*isReprint=*/false));
    EXPECT_TRUE(h.printer().received(before).contains("Volte sempre"));
    day.sales.push_back(sale);
    ASSERT_TRUE(wait([&] { return !pos.isPrinting(); }));
    d.click("newSaleButton", payment);
    ASSERT_TRUE(d.dialogClosed("paymentDialog"));
  }

  QQuickItem* openPayment() {
    d.waitForNoBar();
    d.click("chargeButton");
    return counterDialog("paymentDialog");
  }

  void counter() {
    // The owner adds a cashier; the cashier signs in at the counter.
    const Store store = *h.session().currentStore();
    QCoro::waitFor(saveUser(User{.id = generateId(), .storeId = store.id, .name = "Bruno Costa",
                                 .pincode = hashPin(QStringLiteral("1357")), .role = UserRole::cashier,
                                 .isActive = true,
                                 .permissions = {"sales.create", "sales.view", "sales.refund", "shifts.open",
                                                 "shifts.close", "shifts.cash_out"},
                                 .createdAt = now()}));
    // A regular customer, known to the shop.
    day.customer = Customer{.id = generateId(), .storeId = store.id, .name = "Lia Santos",
                            .phone = std::string("11 98888-7777"), .createdAt = now()};
    QCoro::waitFor(CustomerRepository::save(day.customer));
    logOut();
    signIn("1357");
    ASSERT_NE(d.waitFor("posPage"), nullptr);
    PosController& pos = registered<PosController>();

    // No shift yet: the notice opens one with 100 in the drawer.
    ASSERT_NE(d.waitFor("noShiftNotice"), nullptr);
    shoot("counter_no_shift", true);
    d.click("openShiftButton");
    QQuickItem* openDialog = d.waitFor("openShiftDialogBody");
    ASSERT_NE(openDialog, nullptr);
    QTest::qWait(300);
    keys(openDialog, "100");
    d.click("terminalChoice");
    d.click("terminal_0");
    shoot("open_shift_dialog");
    d.click("openShiftDialogConfirm");
    ASSERT_TRUE(wait([&] { return h.session().currentShift().has_value(); }));
    ASSERT_NE(d.waitFor("productGrid"), nullptr);
    EXPECT_EQ(h.session().currentShift()->initialCash, 100);

    // Sale 1: two scans of the imported product, an inline item, the
    // preset discount, cash with change.
    scan(*day.imported.barcode);
    scan(*day.imported.barcode);
    ASSERT_TRUE(wait([&] { return pos.cart().lines().size() == 1 && pos.cart().lines()[0].quantity == 2; }));
    d.waitForNoBar();
    d.click("inlineItemButton");
    QQuickItem* inlineDialog = counterDialog("inlineItemDialog");
    ASSERT_NE(inlineDialog, nullptr);
    ASSERT_TRUE(wait([&] {  // the name has the keyboard
      auto* input = d.find("inlineNameField", inlineDialog)->property("input").value<QQuickItem*>();
      return input && input->hasActiveFocus();
    }));
    d.type("Sacola");
    keys(inlineDialog, "0.50");
    d.click("inlineAddButton", inlineDialog);
    ASSERT_TRUE(wait([&] { return pos.cart().lines().size() == 2; }));
    ASSERT_TRUE(d.dialogClosed("inlineItemDialog"));
    d.waitForNoBar();
    d.click("addDiscountButton");
    QQuickItem* discount = counterDialog("discountDialog");
    ASSERT_NE(discount, nullptr);
    d.click("preset_0", discount);
    d.click("applyDiscountButton", discount);
    ASSERT_TRUE(wait([&] { return pos.hasDiscount(); }));
    ASSERT_TRUE(d.dialogClosed("discountDialog"));
    shoot("counter_cart", true);
    // 2 x 25.00 + 0.50 = 50.50, less 10 % = 45.45, plus 10 % tax on 50.50.
    EXPECT_NEAR(pos.total(), 45.45 + 5.05, 1e-9);
    QQuickItem* payment = openPayment();
    ASSERT_NE(payment, nullptr);
    keys(payment, "100");
    ASSERT_NE(d.waitFor("changeBox", payment), nullptr);
    shoot("payment_cash");
    d.click("completeSaleButton", payment);
    ASSERT_NE(d.waitFor("saleCompleteView", payment), nullptr);
    EXPECT_NEAR(pos.lastSale()->change, 100 - pos.lastSale()->total, 1e-9);
    shoot("sale_complete");
    printAndCheckReceipt(payment);

    // Sale 2: 0.75 kg of cheese, by its card, paid by card.
    d.waitForNoBar();
    d.click(("product_" + day.cheese.id).c_str());
    QQuickItem* quantity = counterDialog("quantityDialog");
    ASSERT_NE(quantity, nullptr);
    keys(quantity, "0.75");
    shoot("quantity_dialog");
    d.click("quantityConfirmButton", quantity);
    ASSERT_TRUE(wait([&] { return pos.cart().lines().size() == 1; }));
    ASSERT_TRUE(d.dialogClosed("quantityDialog"));
    EXPECT_EQ(pos.cart().lines()[0].fractionQty, 0.75);
    payment = openPayment();
    ASSERT_NE(payment, nullptr);
    d.click("method_1", payment);
    shoot("payment_card");
    d.click("completeSaleButton", payment);
    ASSERT_NE(d.waitFor("saleCompleteView", payment), nullptr);
    EXPECT_EQ(pos.lastSale()->payments.at(0).type, "card");
    printAndCheckReceipt(payment);

    // Sale 3: the regular customer, picked at the counter; one scan, cash
    // to the cent.
    d.waitForNoBar();
    d.click("addCustomerButton");
    QQuickItem* picker = w.waitPopupOpened("customerPickerDialog");
    ASSERT_NE(picker, nullptr);
    ASSERT_NE(d.waitFor("customerTile_0", picker), nullptr);
    shoot("customer_picker");
    d.click("customerTile_0", picker);
    ASSERT_TRUE(wait([&] { return !w.popupShown("customerPickerDialog"); }));
    ASSERT_NE(d.waitFor("customerChip"), nullptr);
    EXPECT_EQ(text("customerChipName"), QStringLiteral("Lia Santos"));
    scan(*day.imported.barcode);
    ASSERT_TRUE(wait([&] { return pos.cart().lines().size() == 1; }));
    payment = openPayment();
    ASSERT_NE(payment, nullptr);
    d.click("completeSaleButton", payment);
    ASSERT_NE(d.waitFor("saleCompleteView", payment), nullptr);
    EXPECT_EQ(pos.lastSale()->customerId, std::optional<std::string>(day.customer.id));
    EXPECT_EQ(pos.lastSale()->customerName, std::optional<std::string>("Lia Santos"));
    printAndCheckReceipt(payment);

    // Stock as the three sales took it.
    EXPECT_EQ(QCoro::waitFor(ItemRepository::getById(day.imported.id))->stock, 124 - 3);
    EXPECT_EQ(QCoro::waitFor(ItemRepository::getById(day.cheese.id))->stock, 2000 - 750);
  }

  // The badge status the history shows for sale `number` (-1: no row).
  int statusShown(const std::string& number) {
    QQuickItem* badge = d.find(("statusBadge_" + number).c_str());
    return badge ? badge->property("status").toInt() : -1;
  }

  // The stored sale `id`.
  static Sale storedSale(const std::string& id) {
    const std::optional<vorn::Map> stored = QCoro::waitFor(OfflineDB::get("sales", id));
    EXPECT_TRUE(stored.has_value()) << id;
    return stored ? Sale::fromJson(*stored) : Sale{};
  }

  static int64_t stockOf(const std::string& id) {
    return QCoro::waitFor(ItemRepository::getById(id))->stock;
  }

  void refundsFromTheHistory() {
    // A customer brings back one of the two cans of the first sale: found
    // by its number in the history, one can of its first line given back.
    open("nav.sales_history", "salesHistoryPage");
    SalesHistoryController& history = registered<SalesHistoryController>();
    const Sale& first = day.sales.at(0);
    const Sale& second = day.sales.at(1);
    ASSERT_NE(d.waitFor(("saleRow_" + second.saleNumber).c_str()), nullptr);
    shoot("sales_history", true);
    d.click("salesSearch");
    d.type(first.saleNumber.c_str());
    ASSERT_TRUE(wait([&] {
      return history.salesModel()->count() == 1 && d.find(("saleRow_" + first.saleNumber).c_str()) &&
             !d.find(("saleRow_" + second.saleNumber).c_str());
    }));
    d.waitForNoBar();
    d.click(("partialRefund_" + first.saleNumber).c_str());
    QQuickItem* dialog = w.waitPopupOpened("partialRefundDialog");
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(d.waitFor("refundTick_0", dialog), nullptr);
    d.click("refundTick_0", dialog);
    ASSERT_NE(d.waitFor("refundQuantity_0", dialog), nullptr);
    EXPECT_EQ(text("refundQuantity_0", dialog), QStringLiteral("1"));
    shoot("partial_refund_dialog");
    d.click("refundConfirmButton", dialog);
    ASSERT_TRUE(wait([&] { return !w.popupShown("partialRefundDialog"); }));
    ASSERT_TRUE(wait([&] { return statusShown(first.saleNumber) == int(SaleStatus::partialRefunded); }));
    EXPECT_EQ(storedSale(first.id).status, SaleStatus::partialRefunded);
    EXPECT_EQ(stockOf(day.imported.id), 124 - 3 + 1);
    // Its refund record: the one can at its share of the discount and tax
    // (the sale's 50.50 over its 50.50 subtotal), in the same shift.
    std::vector<Sale> records = QCoro::waitFor(dataSalesRecords().refundsOf(first.saleNumber));
    ASSERT_EQ(records.size(), 1u);
    day.refund = records[0];
    EXPECT_EQ(day.refund.status, SaleStatus::refunded);
    EXPECT_EQ(day.refund.shiftId, first.shiftId);
    ASSERT_EQ(day.refund.items.size(), 1u);
    EXPECT_EQ(day.refund.items[0].productId, day.imported.id);
    EXPECT_EQ(day.refund.items[0].quantity, 1);
    EXPECT_NEAR(day.refund.total, 25.00, 1e-9);
    EXPECT_TRUE(day.refund.payments.empty());
    // Made in the cashier's open shift: its cash leaves that drawer.
    EXPECT_EQ(day.refund.refundShiftId, h.session().currentShift()->id);

    // The cheese sale goes back whole, from the unfiltered list.
    d.waitForNoBar();
    d.retype("salesSearch", "");
    d.key(Qt::Key_Backspace);
    ASSERT_TRUE(wait([&] { return d.find(("saleRow_" + second.saleNumber).c_str()) != nullptr; }));
    // The refund record reads as a refund: its amount with a minus sign,
    // and the sale it gives back.
    const std::string refundRow = day.refund.saleNumber;
    ASSERT_NE(d.waitFor(("saleRow_" + refundRow).c_str()), nullptr);
    EXPECT_EQ(text(("saleTotal_" + refundRow).c_str()), QStringLiteral("-R$25.00"));
    EXPECT_TRUE(text(("refundOf_" + refundRow).c_str())
                    .contains(QString::fromStdString(first.saleNumber)));
    EXPECT_EQ(text(("saleTotal_" + first.saleNumber).c_str()), QStringLiteral("R$50.50"));
    shoot("sales_history_refund_row", true);
    // The first sale's details: its lines, then the cart discount and the
    // tax, adding up to its total; its status by its label.
    d.waitForNoBar();
    d.click(("details_" + first.saleNumber).c_str());
    QQuickItem* details = w.waitPopupOpened("saleDetailsDialog");
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(text("adjustmentAmount", d.find("detailsAdjustment_pos.discount", details)),
              QStringLiteral("-R$5.05"));
    EXPECT_EQ(text("adjustmentAmount", d.find("detailsAdjustment_pos.tax", details)),
              QStringLiteral("+R$5.05"));
    EXPECT_EQ(text("detailsTotal", details), QStringLiteral("R$50.50"));
    EXPECT_EQ(d.find("detailsStatus", details)->property("value").toString(),
              uiText(QStringLiteral("sale.status_partial_refund")));
    shoot("sale_details", true);
    d.click("detailsCloseButton", details);
    ASSERT_TRUE(wait([&] { return !w.popupShown("saleDetailsDialog"); }));

    d.waitForNoBar();
    d.click(("refund_" + second.saleNumber).c_str());
    d.confirm();
    ASSERT_TRUE(wait([&] { return statusShown(second.saleNumber) == int(SaleStatus::refunded); }));
    EXPECT_EQ(storedSale(second.id).refundShiftId, h.session().currentShift()->id);

    // The customer's sale, had its can come back: the dialog shows the
    // amount handed back and why it is more than the can's price.
    const Sale& third = day.sales.at(2);
    d.waitForNoBar();
    d.click(("partialRefund_" + third.saleNumber).c_str());
    QQuickItem* share = w.waitPopupOpened("partialRefundDialog");
    ASSERT_NE(share, nullptr);
    ASSERT_NE(d.waitFor("refundTick_0", share), nullptr);
    d.click("refundTick_0", share);
    ASSERT_TRUE(wait([&] { return text("refundTotal", share) == QStringLiteral("R$27.50"); }));
    EXPECT_EQ(text("refundShare", share),
              uiTextWith(QStringLiteral("sale.refund_share_tax"),
                         {{QStringLiteral("items"), QStringLiteral("R$25.00")},
                          {QStringLiteral("amount"), QStringLiteral("R$27.50")}}));
    shoot("partial_refund_share", true);
    d.click("refundCancelButton", share);
    ASSERT_TRUE(wait([&] { return !w.popupShown("partialRefundDialog"); }));
    EXPECT_EQ(storedSale(second.id).status, SaleStatus::refunded);
    EXPECT_EQ(stockOf(day.cheese.id), 2000) << "the 0.75 kg back";
    EXPECT_TRUE(QCoro::waitFor(dataSalesRecords().refundsOf(second.saleNumber)).empty())
        << "a full refund keeps no record of its own";
    EXPECT_EQ(storedSale(day.sales.at(2).id).status, SaleStatus::paid);
    // Every movement of the refunds names its record or sale.
    const std::vector<Inventory> cheeseMoves = QCoro::waitFor(InventoryRepository::byItem(day.cheese.id));
    EXPECT_TRUE(std::any_of(cheeseMoves.begin(), cheeseMoves.end(), [&](const Inventory& m) {
      return m.reason == InventoryReason::refund && m.quantity == 750 && m.reference == second.id;
    }));
    d.waitForNoBar();
    d.click("statusChip_2");  // the refunded ones
    ASSERT_TRUE(wait([&] { return d.find(("saleRow_" + day.sales.at(2).saleNumber).c_str()) == nullptr; }));
    ASSERT_NE(d.waitFor(("saleRow_" + second.saleNumber).c_str()), nullptr);
    shoot("sales_history_refunded", true);
    d.click("statusChip_0");
  }

  // The day's money by hand: sales of 50.50 (cash), 33.00 (card) and
  // 27.50 (cash), 111.00 in all; given back 25.00 of the first in cash and
  // the card sale whole, 58.00; kept 53.00. The drawer: 100.00 opening +
  // 78.00 cash taken - 25.00 handed back - 20.00 to the bank = 133.00.
  static constexpr double kGross = 111.00, kRefunds = 58.00, kNet = 53.00, kExpected = 133.00;

  void closeTheShift() {
    open("nav.shifts", "shiftsPage");
    ShiftController& shifts = registered<ShiftController>();
    ASSERT_TRUE(wait([&] {
      return shifts.salesCount() == 3 && shifts.refundsTotal() == kRefunds;
    }));
    EXPECT_EQ(shifts.totalSales(), kGross);
    EXPECT_EQ(shifts.netSales(), kNet);
    EXPECT_TRUE(text("activeShiftLine").endsWith(QStringLiteral("R$53.00")));

    // Cash out: 20 to the bank.
    d.click("cashOutButton");
    QQuickItem* movement = d.waitFor("cashMovementDialogBody");
    ASSERT_NE(movement, nullptr);
    QTest::qWait(300);
    keys(movement, "20");
    d.click("movementCommentInput");
    d.type("Banco");
    shoot("cash_out_dialog");
    d.click("cashMovementDialogConfirm");
    ASSERT_TRUE(wait([&] { return shifts.cashMovements().size() == 1; }));
    ASSERT_TRUE(wait([&] { return shifts.expectedCash() == kExpected; }));
    EXPECT_EQ(text("expectedCashTileAmount"), QStringLiteral("R$133.00"));
    shoot("shifts_active", true);

    // The open shift's details expect what the page does.
    d.waitForNoBar();
    d.click("viewShift_0");
    ASSERT_NE(d.waitFor("shiftDetailsTitle"), nullptr);
    ASSERT_TRUE(wait([&] { return shifts.details() && !shifts.details()->isLoading(); }));
    EXPECT_EQ(text("detailsExpectedCashValue"), QStringLiteral("R$133.00"));
    EXPECT_EQ(text("detailsNetSalesValue"), QStringLiteral("R$53.00"));
    EXPECT_EQ(text("detailsRefundsValue"), QStringLiteral("R$58.00"));
    shoot("shift_details_open", true);
    d.click("shiftDetailsCross");
    ASSERT_TRUE(wait([&] { return shifts.details() == nullptr; }));

    // The count: 2 short. The close dialog expects the same.
    d.waitForNoBar();
    d.click("closeShiftButton");
    QQuickItem* close = d.waitFor("closeShiftDialogBody");
    ASSERT_NE(close, nullptr);
    QTest::qWait(400);
    EXPECT_EQ(text("closingExpectedCash", close), QStringLiteral("R$133.00"));
    EXPECT_EQ(text("closingTotalSales", close), QStringLiteral("R$111.00"));
    EXPECT_EQ(text("closingRefunds", close), QStringLiteral("R$58.00"));
    EXPECT_EQ(text("closingNetSales", close), QStringLiteral("R$53.00"));
    EXPECT_EQ(text("closingSalesCount", close), QStringLiteral("3"));
    keys(close, "131");
    // Two short: the note says why, as its label asks.
    d.click("closeNoteInput");
    d.type("Troco dado a mais");
    shoot("close_shift_dialog", true);
    d.click("closeShiftDialogConfirm");
    ASSERT_TRUE(wait([&] { return !h.session().currentShift().has_value(); }));
    ASSERT_TRUE(wait([&] { return !shifts.shifts().empty() && shifts.shifts()[0].status == ShiftStatus::closed; }));
    day.closed = shifts.shifts()[0];
    EXPECT_EQ(day.closed.salesCount, 3);
    EXPECT_EQ(day.closed.totalSales, kGross);
    EXPECT_EQ(day.closed.refundsCount, 2);
    EXPECT_EQ(day.closed.refundsTotal, kRefunds);
    EXPECT_EQ(day.closed.totalDiscounts, 5.05);
    EXPECT_EQ(day.closed.expectedCash, kExpected);
    EXPECT_EQ(day.closed.difference, -2);
    EXPECT_EQ(day.closed.payments, (std::vector<PaymentSummary>{{"cash", "Cash", kNet},
                                                                 {"card", "Card", 0.0}}));

    // The report, printed from the shift's details: the same figures.
    d.waitForNoBar();
    d.click("viewShift_0");
    ASSERT_NE(d.waitFor("shiftDetailsTitle"), nullptr);
    ASSERT_TRUE(wait([&] { return shifts.details() && !shifts.details()->isLoading(); }));
    EXPECT_EQ(text("detailsExpectedCashValue"), QStringLiteral("R$133.00"));
    EXPECT_EQ(text("detailsNetSalesValue"), QStringLiteral("R$53.00"));
    EXPECT_EQ(text("detailsDiscountsValue"), QStringLiteral("R$5.05"));
    shoot("shift_details", true);
    const int before = h.printer().finished();
    d.click("printShiftReport");
    ASSERT_TRUE(wait([&] { return h.printer().finished() == before + 1; }));
    const Printer printer = QCoro::waitFor(PrinterRepository::getAll()).at(0);
    const QByteArray report = h.printer().received(before);
    EXPECT_EQ(report, buildShiftReport(sessionReceiptContext(&h.session()), day.closed, printer));
    for (const char* figure : {"R$111.00", "-R$58.00", "R$53.00", "-R$5.05", "R$133.00",
                               "R$131.00", "-R$2.00", "R$100.00", "-R$20.00"}) {
      EXPECT_TRUE(report.contains(figure)) << figure;
    }
    d.click("shiftDetailsCross");
    ASSERT_TRUE(wait([&] { return shifts.details() == nullptr; }));
  }

  // The owner's evening: the dashboard, this month's report and the
  // customer's details, each by what the day's sales kept.
  void dashboardAndMonthlyReport() {
    logOut();
    signIn("2580");
    ASSERT_NE(d.waitFor("dashboardPage"), nullptr) << "the owner starts on the dashboard";
    DashboardController& dashboard = registered<DashboardController>();
    ASSERT_TRUE(wait([&] { return !dashboard.loading() && d.find("dashboardCards"); }));
    EXPECT_EQ(dashboard.todaySales(), kNet);
    EXPECT_EQ(text("figureValue", d.find("todaySalesCard")), QStringLiteral("R$53.00"));
    EXPECT_EQ(text("figureValue", d.find("productCountCard")), QStringLiteral("2"));
    // The newest of the day's records heads the recent ones: the refund's,
    // with a minus sign.
    EXPECT_EQ(text("recentSaleTotal", d.find("recentSalesPanel")), QStringLiteral("-R$25.00"));
    shoot("dashboard_evening", true);

    open("nav.reports", "reportsPage");
    ReportsController& reports = registered<ReportsController>();
    d.waitForNoBar();
    d.click("periodChip2");
    ASSERT_TRUE(wait([&] {
      return reports.period() == ReportPeriod::monthly && !reports.loading() && d.find("reportsBody");
    }));
    EXPECT_EQ(reports.totalRevenue(), kNet);
    EXPECT_EQ(reports.salesCount(), 3);
    EXPECT_EQ(reports.averageSale(), 17.67);
    EXPECT_EQ(text("metricValue", d.find("revenueCard")), QStringLiteral("R$53.00"));
    EXPECT_EQ(text("metricValue", d.find("salesCountCard")), QStringLiteral("3"));
    ASSERT_EQ(reports.topProducts()->count(), 2)
        << "the cans and the bag kept; the cheese went back";
    EXPECT_EQ(reports.topProducts()->value(0, "name").toString(), QString::fromStdString(day.imported.name));
    EXPECT_EQ(reports.topProducts()->value(0, "quantity").toInt(), 2);
    ASSERT_EQ(reports.salesByPayment()->count(), 2);
    EXPECT_EQ(reports.salesByPayment()->value(0, "amount").toDouble(), kNet);
    EXPECT_EQ(reports.salesByPayment()->value(0, "share").toInt(), 100);
    EXPECT_EQ(reports.salesByPayment()->value(1, "amount").toDouble(), 0.0);
    shoot("monthly_report", true);

    // The regular customer: her one sale, kept whole.
    open("nav.customers", "customersPage");
    ASSERT_TRUE(wait([&] { return d.find("customerRow_0") != nullptr; }));
    d.click("customerDetailsButton", d.find("customerRow_0"));
    QQuickItem* customer = w.waitPopupOpened("customerDetailsDialog");
    ASSERT_NE(customer, nullptr);
    ASSERT_TRUE(wait([&] { return d.find("purchaseRow_0", customer) != nullptr; }));
    EXPECT_EQ(text("figureValue", d.find("totalPurchases", customer)), QStringLiteral("1"));
    EXPECT_EQ(text("figureValue", d.find("totalSpent", customer)), QStringLiteral("R$27.50"));
    shoot("customer_details");
    d.click("customerDetailsClose", customer);
    ASSERT_TRUE(wait([&] { return !w.popupShown("customerDetailsDialog"); }));
  }

  void exports() {
    open("nav.shifts", "shiftsPage");
    const QString file = QDir(h.home()).filePath("turnos.xlsx");
    FileDialogService::instance().setAnswerer(
        [file](const FileDialogRequest&) { return std::optional<QString>(file); });
    d.waitForNoBar();
    d.click("excelExportMenuButton");
    d.click("excelEntry");
    ASSERT_TRUE(notified("shift.export.success"));
    FileDialogService::instance().setAnswerer({});
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    const xlsx::Workbook wb =
        xlsx::readWorkbook(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    ASSERT_EQ(wb.sheets.size(), 1u);
    ASSERT_EQ(wb.sheets[0].rowCount(), 2u) << "the header and the one shift";
    EXPECT_EQ(xlsx::cellText(wb.sheets[0], wb.sheets[0].cell(1, 1)), day.closed.posName);

    // The sales, from the history's menu: the three sales and the refund
    // record, oldest first, each with its number, the sale a refund
    // belongs to and the customer.
    open("nav.sales_history", "salesHistoryPage");
    const QString salesFile = QDir(h.home()).filePath("vendas.xlsx");
    FileDialogService::instance().setAnswerer(
        [salesFile](const FileDialogRequest&) { return std::optional<QString>(salesFile); });
    d.waitForNoBar();
    d.click("excelExportMenuButton", d.find("salesExportMenu"));
    d.click("excelEntry");
    ASSERT_TRUE(notified("sale.export.success"));
    FileDialogService::instance().setAnswerer({});
    QFile salesSaved(salesFile);
    ASSERT_TRUE(salesSaved.open(QIODevice::ReadOnly));
    const QByteArray salesBytes = salesSaved.readAll();
    const xlsx::Workbook sales =
        xlsx::readWorkbook(std::string_view(salesBytes.constData(), static_cast<size_t>(salesBytes.size())));
    ASSERT_EQ(sales.sheets.size(), 2u);
    const xlsx::Sheet& rows = sales.sheets[0];
    ASSERT_EQ(rows.rowCount(), 1u + 4u) << "the header, three sales and the refund record";
    const auto cell = [&](uint32_t row, uint32_t column) {
      return xlsx::cellText(rows, rows.cell(row, column));
    };
    for (uint32_t r = 1; r <= 3; ++r) {
      EXPECT_EQ(cell(r, 0), day.sales[r - 1].saleNumber) << r;
      EXPECT_EQ(cell(r, 1), "") << r;
    }
    EXPECT_EQ(cell(3, 3), "Lia Santos");
    EXPECT_EQ(cell(4, 0), day.refund.saleNumber);
    EXPECT_EQ(cell(4, 1), day.sales[0].saleNumber);
    EXPECT_EQ(sales.sheets[1].rowCount(), 1u + 2u + 1u + 1u + 1u) << "the lines of each";
  }

  void backUpAndRestore() {
    open("nav.settings", "settingsPage");
    SettingsController& settings = registered<SettingsController>();
    int backupTab = -1;
    for (int i = 0; i < settings.tabCount(); ++i)
      if (settings.tabs()->value(i, "labelKey") == "settings.backup_restore") backupTab = i;
    ASSERT_GE(backupTab, 0);
    d.selectTab(backupTab);
    ASSERT_NE(d.waitFor("backupRestoreTab"), nullptr);
    shoot("settings_backup", true);

    std::vector<std::string>& restarts = Harness::restarts();
    day.backupFile = QDir(h.home()).filePath("Sorvanta_hoje.backup");
    const QString backupFile = day.backupFile;
    FileDialogService::instance().setAnswerer(
        [backupFile](const FileDialogRequest&) { return std::optional<QString>(backupFile); });
    d.click("backupButton");
    ASSERT_TRUE(notified("settings.backup.success"));
    ASSERT_TRUE(wait([] { return !registered<BackupController>().isBackingUp(); }));
    ASSERT_TRUE(QFile::exists(backupFile));

    // Later that day a product goes; the restore brings the backed-up day
    // back whole.
    QCoro::waitFor(ItemRepository::remove(day.cheese.id));
    d.waitForNoBar();
    d.click("restoreButton");
    d.confirm();
    ASSERT_TRUE(notified("settings.restore.success"));
    ASSERT_TRUE(wait([&] { return restarts.size() == 3; })) << ::testing::PrintToString(restarts);
    EXPECT_EQ(restarts, (std::vector<std::string>{"stop server", "start", "exit 0"}));
    FileDialogService::instance().setAnswerer({});

    // The restarted program's data.
    BoxGate::reopen();
    EXPECT_TRUE(QCoro::waitFor(ItemRepository::getById(day.cheese.id)).has_value());
    EXPECT_EQ(QCoro::waitFor(ItemRepository::getById(day.imported.id))->stock, 122);
    EXPECT_EQ(QCoro::waitFor(SaleRepository::latest()).size(), day.sales.size() + 1);
    EXPECT_EQ(storedSale(day.refund.id), day.refund);
    const std::optional<vorn::Map> shift = QCoro::waitFor(OfflineDB::get("shifts", day.closed.id));
    ASSERT_TRUE(shift.has_value());
    EXPECT_EQ(CashRegister::fromJson(*shift), day.closed);
    ASSERT_TRUE(day.cheese.imagePath.has_value());
    EXPECT_TRUE(QFile::exists(StorageService::resolvePath(QString::fromStdString(*day.cheese.imagePath))));
  }
};

TEST_F(OnePcJourney, ANewShopsFirstDay) {
  testing::QmlErrorWatch qmlErrors;
  using Step = void (OnePcJourney::*)();
  const std::pair<const char*, Step> steps[] = {
      {"setup wizard", &OnePcJourney::setupWizard},
      {"settings", &OnePcJourney::settings},
      {"categories and products", &OnePcJourney::catalogue},
      {"goods received", &OnePcJourney::receiveStock},
      {"a cashier's three sales", &OnePcJourney::counter},
      {"refunds from the history", &OnePcJourney::refundsFromTheHistory},
      {"cash out and the close", &OnePcJourney::closeTheShift},
      {"the dashboard and the monthly report", &OnePcJourney::dashboardAndMonthlyReport},
      {"exports", &OnePcJourney::exports},
      {"backup and restore", &OnePcJourney::backUpAndRestore},
  };
  for (const auto& [name, step] : steps) {
    SCOPED_TRACE(name);
    (this->*step)();
    if (HasFatalFailure()) return;
  }
  EXPECT_TRUE(qmlErrors.errors().isEmpty()) << qmlErrors.errors().join('\n').toStdString();
}

}  // namespace
}  // namespace sorvanta
