// The dashboard and the reports through the real window, on real boxes in
// a temporary HOME: the owner signs in on the dashboard, sells at the
// counter, finds the sale and the low-stock products there, then reads the
// reports of today, this week and this month, and picks a custom range
// that reaches a sale of six weeks ago.
//
// With SORVANTA_SHOTS_DIR set, the journey saves screenshots of both pages
// (and the day picker) in both themes at 1024 x 700 and 1366 x 768 (run
// under Xvfb with the xcb platform for faithful pictures).
#include <gtest/gtest.h>

#include <QDate>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>
#include <memory>

#include "app/app_shell.h"
#include "app/core/app_settings_controller.h"
#include "app/core/controller_registry.h"
#include "app/core/hash_pin.h"
#include "app/core/notification_center.h"
#include "app/data_wiring.h"
#include "app/journey/journey_app.h"
#include "app/journey/journey_window.h"
#include "data/catalog_repositories.h"
#include "data/offline_db.h"
#include "data/record_id.h"
#include "data/sales_repositories.h"
#include "data/setup_repositories.h"
#include "reports/dashboard_controller.h"
#include "reports/reports_controller.h"
#include "ui/formatting.h"

namespace sorvanta {
namespace {

constexpr int kWaitMs = 15000;

// The shop: its owner (PIN 1234) with an open shift, products (two low on
// stock), and a paid sale of six weeks ago.
struct Shop {
  Store store;
  User owner;
  POSDevice terminal;
  CashRegister shift;
  Item rice, beans, oil;
  Sale oldSale;

  void fill() {
    const Instant t = now();
    store = Store{.id = generateId(), .ownerId = generateId(), .name = "Mercadinho Boa Vista",
                  .countryCode = "BR", .currencyCode = "BRL", .currencySymbol = "R$",
                  .createdAt = t};
    owner = User{.id = store.ownerId, .storeId = store.id, .name = "Olga Souza",
                 .pincode = hashPin(QStringLiteral("1234")), .role = UserRole::owner,
                 .createdAt = t};
    terminal = POSDevice{.id = generateId(), .name = "Caixa 1", .storeId = store.id,
                         .isActive = true, .createdAt = t};
    shift = CashRegister{.id = generateId(), .storeId = store.id, .posId = terminal.id,
                         .posName = terminal.name, .userId = owner.id, .userName = owner.name,
                         .initialCash = 100, .status = ShiftStatus::open, .openedAt = t};
    auto item = [&](const char* name, const char* barcode, double price, int64_t stock) {
      return Item{.id = generateId(), .storeId = store.id, .name = name, .barcode = barcode,
                  .price = price, .cost = price / 2, .stock = stock, .trackStock = true,
                  .isActive = true, .createdAt = t};
    };
    oil = item("Óleo de Soja 900ml", "7891000300300", 8, 0);
    beans = item("Feijão Carioca 1kg", "7891000500500", 7.5, 3);
    rice = item("Arroz Agulhinha Tipo 1 5kg", "7891000100100", 25, 40);

    QCoro::waitFor(StoreRepository::save(store));
    QCoro::waitFor(saveUser(owner));
    QCoro::waitFor(POSDeviceRepository::save(terminal));
    QCoro::waitFor(ShiftRepository::save(shift));
    for (const Item& i : {oil, beans, rice}) QCoro::waitFor(ItemRepository::save(i));

    // Six weeks ago at noon, with the id checkout would have given it then.
    const Instant then = t - std::chrono::days(42);
    ManualClock past(then);
    ScopedClock inThePast(past);
    oldSale = Sale{.id = generateId(), .saleNumber = "OLD-001", .storeId = store.id,
                   .shiftId = shift.id, .userId = owner.id, .userName = owner.name,
                   .items = {SaleItem{.id = generateId(), .productId = rice.id,
                                      .itemName = rice.name, .price = 25, .quantity = 4}},
                   .payments = {PaymentSummary{"card", "Cartão de Crédito", 100}},
                   .subtotal = 100, .total = 100, .status = SaleStatus::paid,
                   .createdAt = then};
    QCoro::waitFor(SaleRepository::save(oldSale));
  }
};

class Harness : public testing::JourneyApp {
 public:
  static Harness& get() {
    if (!instance_) instance_ = new Harness;
    return *instance_;
  }
  static void shutdown() {
    if (instance_) instance_->close();
  }

  Shop shop;

  bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, kWaitMs); }
  bool visible(const char* name, QObject* in = nullptr) {
    QQuickItem* item = find(name, in);
    return item && item->isVisible();
  }
  QString text(const char* name, QObject* in = nullptr) {
    QQuickItem* item = find(name, in);
    return item ? item->property("text").toString() : QString();
  }
  QString value(const char* card) { return text("figureValue", find(card)); }
  QString metric(const char* card) { return text("metricValue", find(card)); }
  // The texts of the reports page cut short.
  QStringList cutOnReports() { return window().cutTexts(find("reportsPage")); }

  void scan(const std::string& code) {
    window().typeText(code.c_str());
    QTest::keyClick(window().window(), Qt::Key_Return);
  }

  // Screenshots once no bar floats over the page.
  void shoot(const char* name) {
    if (qEnvironmentVariableIsEmpty("SORVANTA_SHOTS_DIR")) return;
    NotificationCenter& bars = NotificationCenter::instance();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bars.active(); }, 10000));
    JourneyApp::shoot(name);
  }

  QQuickItem* waitOpened(const char* name) { return window().waitPopupOpened(name); }
  bool waitContentOpened(const char* name) { return window().waitContentOpened(name); }

 private:
  Harness() : JourneyApp(kWaitMs, /*settleMs=*/400) {
    shop.fill();
    NotificationCenter::instance().setTiming(100, 300);
  }

  static inline Harness* instance_ = nullptr;
};

const ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(
    new testing::ShutdownAfterTests<&Harness::shutdown>);

TEST(ReportsJourney, TheDashboardAndTheReportsOfEveryPeriod) {
  Harness& h = Harness::get();
  ASSERT_NO_FATAL_FAILURE(h.signIn("1234"));

  // The owner starts on the dashboard: no sale yet today, two products low.
  ASSERT_TRUE(h.waitFor([&] { return h.visible("dashboardPage"); }));
  auto* dashboard = ControllerRegistry::instance().find<DashboardController>();
  ASSERT_NE(dashboard, nullptr);
  ASSERT_TRUE(h.waitFor([&] { return !dashboard->loading() && h.visible("dashboardCards"); }));
  EXPECT_EQ(h.value("lowStockCard"), "2");
  EXPECT_EQ(h.value("productCountCard"), "3");
  EXPECT_EQ(h.value("shiftCard"), "Aberto");
  EXPECT_TRUE(h.visible("panelEmpty", h.find("recentSalesPanel")));

  // Two bags of rice sold at the counter, reached by the quick action.
  h.click("newSaleAction");
  ASSERT_TRUE(h.waitFor([&] { return h.visible("posPage"); }));
  h.click("searchBox");
  h.scan(h.shop.rice.barcode.value());
  h.scan(h.shop.rice.barcode.value());
  ASSERT_TRUE(h.waitFor([&] { return h.visible("chargeButton"); }));
  h.click("chargeButton");
  ASSERT_TRUE(h.waitContentOpened("paymentDialog"));
  QQuickItem* pay = h.find("paymentDialog");
  for (const char* key : {"key5", "key0"}) h.click(key, pay);
  h.click("completeSaleButton", pay);
  ASSERT_TRUE(h.waitFor([&] { return h.visible("saleCompleteView", pay); }));
  h.click("newSaleButton", pay);
  ASSERT_TRUE(h.waitFor([&] { return !h.visible("paymentDialog"); }));

  // Back on the dashboard: the sale and its total.
  h.open("nav.dashboard", "dashboardPage");
  ASSERT_TRUE(h.waitFor([&] { return h.value("todaySalesCard") == "R$50.00"; }))
      << h.value("todaySalesCard").toStdString();
  ASSERT_TRUE(h.waitFor([&] { return h.visible("panelRows", h.find("recentSalesPanel")); }));
  EXPECT_EQ(h.text("recentSaleTotal", h.find("recentSalesPanel")), "R$50.00");
  EXPECT_EQ(h.text("stockBadge", h.find("lowStockPanel")), "3");  // the beans, newest low
  h.shoot("dashboard");

  // Reports: today, this week, this month; the sale of six weeks ago in none.
  h.open("nav.reports", "reportsPage");
  auto* reports = ControllerRegistry::instance().find<ReportsController>();
  ASSERT_NE(reports, nullptr);
  ASSERT_TRUE(h.waitFor([&] { return !reports->loading() && h.visible("reportsBody"); }));
  EXPECT_EQ(h.metric("revenueCard"), "R$50.00");
  EXPECT_EQ(h.metric("salesCountCard"), "1");
  EXPECT_EQ(h.metric("profitCard"), "R$25.00");
  EXPECT_EQ(h.text("soldQuantity", h.find("topProductsPanel")), "2 sold");
  EXPECT_EQ(h.text("paymentShare", h.find("paymentsPanel")), "100%");
  h.shoot("reports_daily");
  // In the smallest window no text of the page is cut short, in either
  // language (the English card titles are the longest).
  ASSERT_NO_FATAL_FAILURE(h.resize(QSize(1024, 700)));
  for (const char* locale : {"en", "pt"}) {
    AppSettingsController::instance()->setLocale(QString::fromLatin1(locale));
    EXPECT_TRUE(h.waitFor([&] { return h.cutOnReports().isEmpty(); }))
        << locale << ": " << h.cutOnReports().join(QStringLiteral(", ")).toStdString();
  }
  ASSERT_NO_FATAL_FAILURE(h.resize(QSize(1366, 768)));
  for (const char* chip : {"periodChip1", "periodChip2"}) {
    h.click(chip);
    ASSERT_TRUE(h.waitFor([&] { return !reports->loading() && h.visible("reportsBody"); }));
    EXPECT_EQ(h.metric("revenueCard"), "R$50.00") << chip;
  }
  EXPECT_EQ(reports->period(), ReportPeriod::monthly);
  EXPECT_EQ(reports->startDate().day(), 1);

  // A custom range: the start picked six weeks back reaches the old sale.
  const QDate old = QDate::currentDate().addDays(-42);
  h.click("periodChip3");
  QQuickItem* picker = h.waitOpened("dayPickerDialog");
  ASSERT_NE(picker, nullptr);
  h.shoot("reports_day_picker");
  const int months = (QDate::currentDate().year() - old.year()) * 12 + QDate::currentDate().month() -
                     old.month();
  for (int i = 0; i < months; ++i) {
    h.click("previousMonth", picker);
    QTest::qWait(50);
  }
  h.click(("day" + std::to_string(old.day())).c_str(), picker);
  ASSERT_TRUE(h.waitFor([&] { return reports->period() == ReportPeriod::custom && !reports->loading(); }));
  EXPECT_EQ(reports->startDate(), old);
  EXPECT_EQ(reports->lastDate(), QDate::currentDate());
  ASSERT_TRUE(h.waitFor([&] { return h.metric("revenueCard") == "R$150.00"; }))
      << h.metric("revenueCard").toStdString();
  EXPECT_EQ(h.metric("salesCountCard"), "2");
  ASSERT_EQ(reports->salesByPayment()->count(), 2);
  EXPECT_EQ(reports->salesByPayment()->value(1, "share").toInt(), 67);  // the old sale's card
  EXPECT_TRUE(h.visible("startDateChip"));
  // The chips show the days picked as soon as they are picked.
  EXPECT_EQ(h.find("startDateChip")->property("dateText").toString(), formatDate(old, "pt"));
  EXPECT_EQ(h.find("endDateChip")->property("dateText").toString(),
            formatDate(QDate::currentDate(), "pt"));
  h.shoot("reports_custom");

  // The end picked on the old day: that day alone.
  ASSERT_TRUE(h.waitFor([&] { return !h.window().popupShown("dayPickerDialog"); }));
  h.click("endDateChip");
  picker = h.waitOpened("dayPickerDialog");
  ASSERT_NE(picker, nullptr);
  for (int i = 0; i < months; ++i) {
    h.click("previousMonth", picker);
    QTest::qWait(50);
  }
  h.click(("day" + std::to_string(old.day())).c_str(), picker);
  ASSERT_TRUE(h.waitFor([&] { return reports->lastDate() == old && !reports->loading(); }));
  ASSERT_TRUE(h.waitFor([&] { return h.metric("revenueCard") == "R$100.00"; }));
  EXPECT_EQ(h.find("endDateChip")->property("dateText").toString(), formatDate(old, "pt"));

  // Back to today: the date chips go.
  ASSERT_TRUE(h.waitFor([&] { return !h.window().popupShown("dayPickerDialog"); }));
  h.click("periodChip0");
  ASSERT_TRUE(h.waitFor([&] { return !reports->loading() && h.metric("revenueCard") == "R$50.00"; }))
      << int(reports->period()) << " " << h.metric("revenueCard").toStdString();
  EXPECT_FALSE(h.visible("startDateChip"));
}

}  // namespace
}  // namespace sorvanta
