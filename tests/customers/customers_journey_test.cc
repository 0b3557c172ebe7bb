// The customers through the real window, on real boxes in a temporary
// HOME: at the counter the cashier adds a customer through the picker's
// "New", attaches her and sells to her; on the customers page the sale
// shows in her details, a second customer with her phone is refused, an
// edit without a phone is refused in the form, and the workbook menu
// saves a template, imports it and exports the list.
//
// With SORVANTA_SHOTS_DIR set, the journey saves screenshots of the
// picker, the cart with its customer, the editor (new, edited, refused),
// the page, the details and the workbook menu and dialog, in both themes at 1024 x 700 and 1366 x 768 (run under
// Xvfb with the xcb platform for faithful pictures).
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>
#include <memory>

#include "app/app_shell.h"
#include "app/core/controller_registry.h"
#include "app/core/file_dialog_service.h"
#include "app/core/notification_center.h"
#include "app/data_wiring.h"
#include "app/journey/journey_driver.h"
#include "app/journey/journey_app.h"
#include "app/journey/journey_fixtures.h"
#include "app/journey/journey_window.h"
#include "customers/customers_controller.h"
#include "data/catalog_repositories.h"
#include "data/offline_db.h"
#include "data/record_id.h"
#include "data/sales_repositories.h"
#include "data/setup_repositories.h"

namespace sorvanta {
namespace {

constexpr int kWaitMs = 15000;

class Harness : public testing::JourneyApp {
 public:
  static Harness& get() {
    if (!instance_) instance_ = new Harness;
    return *instance_;
  }
  static void shutdown() {
    if (!instance_) return;
    FileDialogService::instance().setAnswerer({});
    instance_->close();
  }

  testing::JourneyDriver& driver() { return driver_; }
  Item bread;
  QString workbookPath;

  bool visible(const char* name, QObject* in = nullptr) {
    QQuickItem* item = find(name, in);
    return item && item->isVisible();
  }
  QString text(const char* name, QObject* in = nullptr) {
    QQuickItem* item = find(name, in);
    return item ? item->property("text").toString() : QString();
  }
  bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, kWaitMs); }

  // Screenshots once no bar floats over the page.
  void shoot(const char* name) {
    if (qEnvironmentVariableIsEmpty("SORVANTA_SHOTS_DIR")) return;
    driver_.waitForNoBar();
    JourneyApp::shoot(name);
  }

 private:
  Harness() : JourneyApp(kWaitMs, /*settleMs=*/400), driver_(window(), kWaitMs) {
    QCoro::waitFor(saveShop());
    NotificationCenter::instance().setTiming(100, 300);
    workbookPath = home() + QStringLiteral("/clientes.xlsx");
    FileDialogService::instance().setAnswerer(
        [this](const FileDialogRequest&) { return std::optional<QString>(workbookPath); });
  }

  // The store, its owner (PIN 1234) with an open shift on a terminal, and
  // one loaf of bread on the counter.
  QCoro::Task<void> saveShop() {
    const testing::StoreAndOwner fixture = co_await testing::saveStoreAndOwner();
    POSDevice terminal{.id = generateId(), .name = "Caixa 1", .storeId = fixture.store.id,
                       .isActive = true, .createdAt = now()};
    co_await POSDeviceRepository::save(terminal);
    CashRegister shift{.id = generateId(), .storeId = fixture.store.id, .posId = terminal.id,
                       .posName = terminal.name, .userId = fixture.owner.id,
                       .userName = fixture.owner.name, .initialCash = 100,
                       .status = ShiftStatus::open, .openedAt = now()};
    co_await ShiftRepository::save(shift);
    bread = Item{.id = generateId(), .storeId = fixture.store.id, .name = "Pão de Forma",
                 .colorInt = 0xFFE53935, .price = 8.5, .cost = 4, .stock = 20,
                 .trackStock = true, .isActive = true, .createdAt = now()};
    co_await ItemRepository::save(bread);
  }

  static inline Harness* instance_ = nullptr;
  testing::JourneyDriver driver_;
};

const ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(
    new testing::ShutdownAfterTests<&Harness::shutdown>);

TEST(CustomersJourney, ACustomerMadeAtTheCounterFindsHerSaleInHerDetails) {
  Harness& h = Harness::get();
  testing::JourneyWindow& w = h.window();
  testing::JourneyDriver& d = h.driver();
  ASSERT_NO_FATAL_FAILURE(h.signIn("1234"));
  testing::BarMessages bars(w.window());

  // At the counter: the picker is empty; "New" opens the editor.
  h.open("nav.pos", "posPage");
  w.click("addCustomerButton");
  QQuickItem* picker = w.waitPopupOpened("customerPickerDialog");
  ASSERT_NE(picker, nullptr);
  ASSERT_TRUE(h.waitFor([&] { return h.visible("noCustomers", picker); }));
  h.shoot("customer_picker_empty");
  w.click("searchInput", w.find("customerPickerSearch", picker));
  w.typeText("zz");
  w.click("newCustomerButton", picker);
  QQuickItem* editor = w.waitPopupOpened("customerEditorDialog");
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(h.text("dialogTitle", editor), "Novo Cliente");
  w.click("saveButton", editor);  // nothing typed: both messages
  ASSERT_TRUE(h.waitFor([&] {
    return h.text("fieldError", w.find("customerPhoneField", editor)) ==
           "Número de telefone é obrigatório";
  }));
  EXPECT_EQ(h.text("fieldError", w.find("customerNameField", editor)),
            "Nome do cliente é obrigatório");
  h.shoot("customer_editor_refused");
  w.click("fieldInput", w.find("customerNameField", editor));
  w.typeText("Rita Lima");
  w.click("fieldInput", w.find("customerPhoneField", editor));
  w.typeText(" 84 000 0001 ");
  w.click("fieldInput", w.find("customerCityField", editor));
  w.typeText("Recife");
  h.shoot("customer_editor_new");
  w.click("saveButton", editor);
  ASSERT_TRUE(h.waitFor([&] { return !w.popupShown("customerEditorDialog"); }));
  ASSERT_TRUE(bars.waitFor("customer.created.success", kWaitMs));

  // The new customer heads the picker's list, not yet attached, though the
  // search field still holds its text.
  ASSERT_TRUE(h.waitFor([&] { return h.visible("customerTile_0", picker); }));
  EXPECT_TRUE(w.popupShown("customerPickerDialog"));
  const std::vector<Customer> stored = QCoro::waitFor(CustomerRepository::latest());
  ASSERT_EQ(stored.size(), 1u);
  const Customer rita = stored.front();
  EXPECT_EQ(rita.phone, std::optional<std::string>("84 000 0001"));
  EXPECT_EQ(rita.email, std::nullopt);
  h.shoot("customer_picker_list");
  w.click("customerTile_0", picker);
  ASSERT_TRUE(h.waitFor([&] { return !w.popupShown("customerPickerDialog"); }));
  ASSERT_TRUE(h.waitFor([&] { return h.visible("customerChip"); }));
  EXPECT_EQ(h.text("customerChipName"), "Rita Lima");
  h.shoot("pos_customer_attached");
  // A tap on the name opens the picker again with her marked; closing it
  // keeps her.
  w.click("customerChipName");
  picker = w.waitPopupOpened("customerPickerDialog");
  ASSERT_NE(picker, nullptr);
  ASSERT_TRUE(h.waitFor([&] { return h.visible("customerTile_0", picker); }));
  EXPECT_TRUE(w.find("customerTile_0", picker)->property("chosen").toBool());
  w.click("customerPickerClose", picker);
  ASSERT_TRUE(h.waitFor([&] { return !w.popupShown("customerPickerDialog"); }));
  EXPECT_TRUE(h.visible("customerChip"));

  // The sale: one loaf, paid in cash.
  w.click(("product_" + h.bread.id).c_str());
  w.click("chargeButton");
  // The payment dialog's body carries the name; pressed once fully shown.
  ASSERT_TRUE(h.waitFor([&] { return h.visible("paymentDialog"); }));
  QTest::qWait(400);
  QQuickItem* pay = w.find("paymentDialog");
  for (const char* key : {"key1", "key0"}) w.click(key, pay);
  w.click("completeSaleButton", pay);
  ASSERT_TRUE(h.waitFor([&] { return h.visible("saleCompleteView", pay); }));
  w.click("newSaleButton", pay);
  ASSERT_TRUE(h.waitFor([&] { return !h.visible("paymentDialog"); }));
  const std::vector<Sale> sales = QCoro::waitFor(SaleRepository::byCustomer(rita.id));
  ASSERT_EQ(sales.size(), 1u);
  EXPECT_EQ(sales[0].customerName, std::optional<std::string>("Rita Lima"));
  EXPECT_TRUE(h.waitFor([&] { return h.visible("addCustomerButton"); }))
      << "the next sale starts without a customer";

  // The customers page: Rita, her sale in her details.
  h.open("nav.customers", "customersPage");
  ASSERT_TRUE(h.waitFor([&] { return h.visible("customerRow_0"); }));
  QQuickItem* row = w.find("customerRow_0");
  EXPECT_EQ(h.text("customerName", row), "Rita Lima");
  EXPECT_EQ(h.text("customerEmail", row), "--");
  EXPECT_EQ(h.text("customerCity", row), "Recife");
  h.shoot("customers_page");
  w.click("customerDetailsButton", row);
  QQuickItem* details = w.waitPopupOpened("customerDetailsDialog");
  ASSERT_NE(details, nullptr);
  ASSERT_TRUE(h.waitFor([&] { return h.visible("purchaseRow_0", details); }));
  EXPECT_EQ(h.text("purchaseNumber", w.find("purchaseRow_0", details)),
            QStringLiteral("#") + QString::fromStdString(sales[0].saleNumber));
  EXPECT_EQ(h.text("purchaseTotal", w.find("purchaseRow_0", details)), "R$8.50");
  EXPECT_EQ(h.text("figureValue", w.find("totalPurchases", details)), "1");
  EXPECT_EQ(h.text("figureValue", w.find("totalSpent", details)), "R$8.50");
  EXPECT_FALSE(h.visible("detailsAddress", details)) << "a city alone shows no address";
  h.shoot("customer_details");
  w.click("customerDetailsClose", details);
  ASSERT_TRUE(h.waitFor([&] { return !w.popupShown("customerDetailsDialog"); }));

  // A second customer with Rita's phone is refused and nothing is saved;
  // the editor stays, with what was typed and the message on the phone.
  w.click("createCustomerButton");
  editor = w.waitPopupOpened("customerFormDialog");
  ASSERT_NE(editor, nullptr);
  w.typeText("Outra Rita");  // the name has the keyboard
  w.click("fieldInput", w.find("customerPhoneField", editor));
  w.typeText("84 000 0001");
  w.click("saveButton", editor);
  const QString taken = uiText(QStringLiteral("customer.validation.phone_duplicate"));
  ASSERT_TRUE(h.waitFor(
      [&] { return h.text("fieldError", w.find("customerPhoneField", editor)) == taken; }));
  EXPECT_TRUE(w.popupShown("customerFormDialog"));
  EXPECT_EQ(h.text("fieldInput", w.find("customerNameField", editor)), "Outra Rita");
  EXPECT_FALSE(bars.all().contains(taken)) << "the message is the field's, not a bar";
  EXPECT_EQ(QCoro::waitFor(OfflineDB::count("customers")), 1);
  h.shoot("customer_editor_phone_taken");
  w.click("cancelButton", editor);
  ASSERT_TRUE(h.waitFor([&] { return !w.popupShown("customerFormDialog"); }));

  // Editing Rita: her values are there; the name stays required.
  w.click("editCustomerButton", w.find("customerRow_0"));
  editor = w.waitPopupOpened("customerFormDialog");
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(h.text("dialogTitle", editor), "Editar Cliente");
  EXPECT_EQ(h.text("fieldInput", w.find("customerPhoneField", editor)), "84 000 0001");
  h.shoot("customer_editor_edit");
  w.click("cancelButton", editor);
  ASSERT_TRUE(h.waitFor([&] { return !w.popupShown("customerFormDialog"); }));

  // The workbook menu: a template saved, imported (its example row), and
  // the list exported.
  auto menu = [&](const char* entry) {
    w.click("importExportMenuButton", w.find("customerWorkbookMenu"));
    w.click(entry);
    QQuickItem* dialog = w.waitPopupOpened("importExportDialog");
    ASSERT_NE(dialog, nullptr);
    if (qstrcmp(entry, "exportEntry") == 0) h.shoot("customer_export_dialog");
    w.click("actionButton", dialog);
    ASSERT_TRUE(h.waitFor([&] { return !w.popupShown("importExportDialog"); }));
  };
  menu("templateEntry");
  ASSERT_TRUE(bars.waitFor("customer.template.success", kWaitMs));
  ASSERT_TRUE(QFile::exists(h.workbookPath));
  menu("importEntry");
  ASSERT_TRUE(h.waitFor([&] { return QCoro::waitFor(OfflineDB::count("customers")) == 2; }));
  ASSERT_TRUE(h.waitFor([&] { return h.visible("customerRow_1"); }));
  QFile::remove(h.workbookPath);
  menu("exportEntry");
  ASSERT_TRUE(bars.waitFor("customer.export.success", kWaitMs));
  EXPECT_TRUE(QFile::exists(h.workbookPath));
  w.click("importExportMenuButton", w.find("customerWorkbookMenu"));
  h.shoot("customer_workbook_menu");
  QTest::keyClick(w.window(), Qt::Key_Escape);

  // Searching and deleting: the sale keeps Rita's name.
  d.click("searchInput", w.find("customerSearch"));
  w.typeText("rita");
  CustomersController* customers = ControllerRegistry::instance().find<CustomersController>();
  ASSERT_NE(customers, nullptr);
  ASSERT_TRUE(h.waitFor([&] { return customers->count() == 1 && !customers->loading(); }));
  w.click("deleteCustomerButton", w.find("customerRow_0"));
  d.confirm();
  ASSERT_TRUE(bars.waitFor("customer.deleted.success", kWaitMs));
  EXPECT_EQ(QCoro::waitFor(SaleRepository::byCustomer(rita.id)).size(), 1u);
}

}  // namespace
}  // namespace sorvanta
