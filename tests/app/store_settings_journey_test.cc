// The General and Network tabs through the real window, on real boxes in a
// temporary HOME: the owner edits the store's name, receipt texts and tax
// rate, uploads a logo through the crop dialog, and the next receipt
// printed at the counter (to a network printer served by the test) carries
// all of it; dark mode applies at once and is kept for the next start;
// every tab opens; on a LAN client the page has six tabs and the Network
// tab's status row follows the link.
//
// With SORVANTA_SHOTS_DIR set, the journey saves screenshots of every tab
// in the light and the dark theme at 1366 x 768 and 1024 x 700 (run under
// Xvfb with the xcb platform for faithful pictures).
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>
#include <memory>

#include "app/app_shell.h"
#include "app/core/app_settings_controller.h"
#include "app/core/app_theme.h"
#include "app/core/controller_registry.h"
#include "app/core/file_dialog_service.h"
#include "app/core/notification_center.h"
#include "app/core/session_controller.h"
#include "app/core/sync_events.h"
#include "app/core/ui_text.h"
#include "app/data_wiring.h"
#include "app/journey/journey_driver.h"
#include "app/journey/journey_app.h"
#include "app/journey/journey_fixtures.h"
#include "app/journey/journey_window.h"
#include "data/catalog_repositories.h"
#include "data/offline_db.h"
#include "data/record_id.h"
#include "data/sales_repositories.h"
#include "data/setup_repositories.h"
#include "data/storage_service.h"
#include "lan/lan_service.h"
#include "printing/raw_sink.h"
#include "printing/receipt_builder.h"
#include "printing/receipt_context.h"
#include "settings/settings_controller.h"
#include "settings/store_settings_controller.h"

namespace sorvanta::store_settings_journey {
namespace {

constexpr int kWaitMs = 8000;

// The shop: the store and its owner, a terminal with the owner's open
// shift, one product, and the default printer on the test's TCP port.
struct Shop {
  Store store;
  Item bread;
  Printer printer;

  void fill(quint16 printerPort) {
    const testing::StoreAndOwner made = QCoro::waitFor(testing::saveStoreAndOwner());
    store = made.store;
    const Instant t = now();
    const POSDevice terminal{.id = generateId(), .name = "Caixa 1", .storeId = store.id,
                             .isActive = true, .createdAt = t};
    const CashRegister shift{.id = generateId(), .storeId = store.id, .posId = terminal.id,
                             .posName = terminal.name, .userId = made.owner.id,
                             .userName = made.owner.name, .initialCash = 50,
                             .status = ShiftStatus::open, .openedAt = t};
    bread = Item{.id = generateId(), .storeId = store.id, .name = "Pao de queijo",
                 .price = 10, .cost = 4, .stock = 30, .trackStock = true, .isActive = true,
                 .createdAt = t};
    printer = Printer{.id = generateId(), .storeId = store.id, .name = "Balcao",
                      .protocol = PrinterProtocol::ethernet, .paperSize = PaperSize::mm80,
                      .address = std::string("127.0.0.1"), .port = printerPort,
                      .isDefault = true, .createdAt = t};
    QCoro::waitFor(POSDeviceRepository::save(terminal));
    QCoro::waitFor(ShiftRepository::save(shift));
    QCoro::waitFor(ItemRepository::save(bread));
    QCoro::waitFor(PrinterRepository::save(printer));
  }
};

// One application per process, on a HOME of its own.
class Harness : public testing::JourneyApp {
 public:
  static Harness& get() {
    if (!instance_) {
      instance_ = new Harness;
      instance_->shop.fill(instance_->printer.port());
    }
    return *instance_;
  }
  static void shutdown() {
    if (instance_) instance_->close();
  }

  QStringList& messages() { return bars_.all(); }
  testing::BarMessages& bars() { return bars_; }

 private:
  Harness() : JourneyApp(kWaitMs, /*settleMs=*/450), bars_(app()) {}

  static inline Harness* instance_ = nullptr;
  testing::BarMessages bars_;

 public:
  // Made once the application is.
  testing::RawSink printer;
  Shop shop;
};

const ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(
    new testing::ShutdownAfterTests<&Harness::shutdown>);

template <class T>
T& registered() {
  T* found = ControllerRegistry::instance().find<T>();
  EXPECT_NE(found, nullptr);
  return *found;
}

bool notified(const char* key) { return Harness::get().bars().waitFor(key, kWaitMs); }

QString textOf(QQuickItem* item) { return item ? item->property("text").toString() : QString(); }

// A picture of 600 x 400 pixels in the user's Documents folder, as a shop
// owner's logo file would be.
QString logoPicture() {
  QImage image(600, 400, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setBrush(QColor(0x0A, 0x5A, 0xFF));
  painter.drawEllipse(QRect(150, 50, 300, 300));
  painter.end();
  const QString path = Harness::get().home() + QStringLiteral("/logo.png");
  EXPECT_TRUE(image.save(path));
  return path;
}

// The labels of the page's tabs, in order.
QStringList tabLabels(SettingsController& settings) {
  QStringList labels;
  for (int row = 0; row < settings.tabCount(); ++row) {
    labels.append(settings.tabs()->value(row, "labelKey").toString());
  }
  return labels;
}

// Screenshots of every tab at the window's size, named with `prefix`.
void shootEveryTab(testing::JourneyDriver& d, SettingsController& settings, const char* prefix) {
  for (int index = 0; index < settings.tabCount(); ++index) {
    d.selectTab(index);
    QTest::qWait(300);
    d.waitForNoBar();
    const QString label = settings.tabs()->value(index, "labelKey").toString();
    d.shoot(std::string(prefix) + "_" + std::to_string(index) + "_" +
            label.section(QLatin1Char('.'), -1).toStdString());
  }
}

// Signs the owner in and opens the settings page.
void openSettings(testing::JourneyWindow& w, testing::JourneyDriver& d, QSize size) {
  w.start();
  ASSERT_TRUE(w.waitForRoute("/login"));
  w.window()->showNormal();  // the shell fits the window to the small offscreen screen
  w.window()->resize(size);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.window()->size() == size; }, kWaitMs))
      << "window stays " << w.window()->width() << "x" << w.window()->height();
  for (const char* key : {"key_1", "key_2", "key_3", "key_4"}) d.click(key);
  ASSERT_TRUE(w.waitForRoute("/home"));
  d.click(testing::navEntry(w.shell(), "nav.settings").constData());
  ASSERT_NE(d.waitFor("settingsPage"), nullptr);
}

TEST(StoreSettingsJourney, TheOwnerSetsTheStoreAndTheNextReceiptShowsIt) {
  Harness& h = Harness::get();
  testing::JourneyWindow& w = h.window();
  testing::JourneyDriver d(w, kWaitMs);
  openSettings(w, d, QSize(1366, 768));
  ASSERT_NE(d.waitFor("generalSettingsTab"), nullptr);

  // The tabs in order: General first, Network last, the backup tab before
  // it.
  SettingsController& settings = registered<SettingsController>();
  const QStringList expected{"settings.general",  "nav.discounts",
                             "nav.payment_methods", "pos_device.title",
                             "printer.title",     "settings.backup_restore",
                             "lan.network_settings"};
  EXPECT_EQ(tabLabels(settings), expected);
  EXPECT_EQ(settings.selectedTab(), 0);

  // The form holds the store; the tax rate in its shortest form.
  StoreSettingsController& store = registered<StoreSettingsController>();
  EXPECT_EQ(store.name()->text(), "Padaria Central");
  EXPECT_EQ(store.taxRate()->text(), "0.0");
  ASSERT_NE(d.waitFor("uploadLogoButton"), nullptr);
  EXPECT_EQ(d.find("removeLogoBadge"), nullptr);
  EXPECT_EQ(d.find("printLogoSwitch"), nullptr);
  EXPECT_NE(d.find("logoPlaceholder"), nullptr);
  d.shoot("1366_general_before");

  // Typed as the owner types: name, header, footer, tax rate (letters are
  // not taken), then saved.
  d.retype("storeNameField", "Padaria Nova");
  d.click("receiptHeaderField");
  d.type("CNPJ 12.345.678/0001-99");
  d.key(Qt::Key_Return);
  d.type("Obrigado e volte sempre");
  d.retype("taxRateField", "16x");
  EXPECT_EQ(store.taxRate()->text(), "16");
  d.retype("taxNameField", "ICMS");
  d.click("saveStoreButton");
  ASSERT_TRUE(notified("settings.saved.success"));
  const Store& saved = *h.shell().session().currentStore();
  EXPECT_EQ(saved.name, "Padaria Nova");
  EXPECT_EQ(saved.headerLine, "CNPJ 12.345.678/0001-99");
  EXPECT_EQ(saved.footerLine, "Obrigado e volte sempre");
  EXPECT_EQ(saved.taxRate, 16);
  EXPECT_EQ(saved.taxName, "ICMS");
  EXPECT_EQ(saved.currencyCode, "BRL");
  EXPECT_FALSE(saved.phone) << "left empty: absent";
  EXPECT_EQ(QCoro::waitFor(StoreRepository::get()), saved);

  // A logo through the file dialog and the crop dialog.
  const QString picture = logoPicture();
  FileDialogService::instance().setAnswerer(
      [picture](const FileDialogRequest&) { return std::optional<QString>(picture); });
  d.click("uploadLogoButton");
  ASSERT_TRUE(d.dialogOpen("cropImageDialog"));
  QTest::qWait(300);
  d.shoot("1366_logo_crop");
  d.click("cropDoneButton");
  ASSERT_TRUE(notified("settings.logo_uploaded"));
  ASSERT_TRUE(d.dialogClosed("cropImageDialog"));
  FileDialogService::instance().setAnswerer({});
  const std::optional<std::string> logoPath = h.shell().session().currentStore()->logoPath;
  ASSERT_TRUE(logoPath);
  EXPECT_TRUE(QString::fromStdString(*logoPath)
                  .startsWith("images/store/" + QString::fromStdString(h.shop.store.id) + "/"));
  const QString logoFile = StorageService::resolvePath(QString::fromStdString(*logoPath));
  const QImage storedLogo(logoFile);
  EXPECT_EQ(storedLogo.size(), QSize(400, 400)) << "the crop's square, at most 400 pixels";
  // Without reopening the page: the picture, the badge, the switch.
  ASSERT_NE(d.waitFor("removeLogoBadge"), nullptr);
  ASSERT_NE(d.waitFor("printLogoSwitch"), nullptr);
  ASSERT_NE(d.waitFor("changeLogoButton"), nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return d.find("logoImage") != nullptr; }, kWaitMs));
  EXPECT_TRUE(d.find("printLogoSwitch")->property("checked").toBool());
  d.waitForNoBar();
  d.shoot("1366_general_with_logo");

  // A second logo replaces the first file.
  FileDialogService::instance().setAnswerer(
      [picture](const FileDialogRequest&) { return std::optional<QString>(picture); });
  d.click("changeLogoButton");
  ASSERT_TRUE(d.dialogOpen("cropImageDialog"));
  QTest::qWait(300);
  d.click("rotateRightButton");
  d.click("cropDoneButton");
  ASSERT_TRUE(d.dialogClosed("cropImageDialog"));
  FileDialogService::instance().setAnswerer({});
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return h.shell().session().currentStore()->logoPath != logoPath; }, kWaitMs));
  EXPECT_FALSE(QFile::exists(logoFile)) << "the first logo's file is gone";
  EXPECT_TRUE(QFile::exists(StorageService::resolvePath(
      QString::fromStdString(*h.shell().session().currentStore()->logoPath))));

  // The next receipt at the counter carries the new store.
  d.waitForNoBar();
  d.click(testing::navEntry(w.shell(), "nav.pos").constData());
  ASSERT_NE(d.waitFor("posPage"), nullptr);
  const std::string card = "product_" + h.shop.bread.id;
  d.click(card.c_str());
  QTest::qWait(300);
  d.shoot("1366_pos_cart");
  d.click("chargeButton");
  ASSERT_NE(d.waitFor("paymentForm"), nullptr);
  QTest::qWait(300);
  for (const char* key : {"key2", "key0"}) d.click(key);
  d.click("completeSaleButton");
  ASSERT_NE(d.waitFor("saleCompleteView"), nullptr);
  QTest::qWait(300);
  d.shoot("1366_sale_complete");
  d.click("printReceiptButton");
  // The print service's connection, once closed, holds the receipt.
  QByteArray job;
  const bool printed = QTest::qWaitFor(
      [&] {
        for (int i = 0; i < h.printer.connections(); ++i) {
          if (h.printer.received(i).contains("volte sempre")) job = h.printer.received(i);
        }
        return !job.isEmpty() && h.printer.finished() == h.printer.connections();
      },
      kWaitMs);
  ASSERT_TRUE(printed) << h.messages().join(" | ").toStdString() << " connections "
                       << h.printer.connections() << " finished " << h.printer.finished()
                       << " first " << (h.printer.connections() ? h.printer.received(0).size() : -1);
  const std::vector<Sale> sales = QCoro::waitFor(SaleRepository::latest());
  ASSERT_EQ(sales.size(), 1u);
  const Store current = *h.shell().session().currentStore();
  EXPECT_EQ(job, ReceiptBuilder::buildSaleReceipt(receiptContextFor(current, QStringLiteral("pt")),
                                                  sales[0], h.shop.printer, false));
  EXPECT_TRUE(job.contains("Padaria Nova"));
  EXPECT_TRUE(job.contains("CNPJ 12.345.678/0001-99"));
  EXPECT_TRUE(job.contains("Obrigado e volte sempre"));
  EXPECT_NEAR(sales[0].taxTotal, 1.6, 1e-9) << "16 % on 10.00";
  EXPECT_TRUE(job.contains(QByteArray("\x1b\x2a\x21", 3))) << "the logo as a raster image";
  d.click("newSaleButton");
  EXPECT_TRUE(QTest::qWaitFor([&] { return d.find("paymentForm") == nullptr; }, kWaitMs));
  QTest::qWait(400);

  // Back on the settings page: the General tab again, dark mode at once.
  d.waitForNoBar();
  d.click(testing::navEntry(w.shell(), "nav.settings").constData());

  ASSERT_NE(d.waitFor("generalSettingsTab"), nullptr);
  EXPECT_EQ(store.name()->text(), "Padaria Nova");
  AppSettingsController& app = h.shell().settings();
  ASSERT_FALSE(app.isDarkMode());
  QQuickItem* row = d.waitFor("darkModeRow");
  ASSERT_NE(row, nullptr);
  d.click("activeSwitch", row);
  ASSERT_TRUE(QTest::qWaitFor([&] { return app.isDarkMode(); }, kWaitMs));
  ASSERT_NE(AppTheme::instance(), nullptr);
  EXPECT_TRUE(AppTheme::instance()->isDark()) << "the theme follows at once";
  EXPECT_TRUE(QSettings().value("theme_mode").toBool()) << "kept for the next start";
  app.restoreTheme();  // what the next start reads
  EXPECT_TRUE(app.isDarkMode());

  // Every tab, at both sizes, in both themes.
  shootEveryTab(d, settings, "1366");
  w.window()->resize(QSize(1024, 700));
  QTest::qWait(300);
  shootEveryTab(d, settings, "1024");
  EXPECT_EQ(settings.selectedTab(), settings.tabCount() - 1) << "the Network tab, last";
  ASSERT_NE(d.waitFor("lanSettingsSection"), nullptr);
  EXPECT_EQ(textOf(d.find("lanModeText")), uiText("lan.mode_standalone"));
  EXPECT_EQ(d.find("lanServerRunning"), nullptr);
  EXPECT_EQ(d.find("lanStatusRow"), nullptr);

  // Typed but unsaved text stays when the owner leaves and comes back.
  d.selectTab(0);
  d.retype("receiptFooterField", "Ate logo");
  d.click(testing::navEntry(w.shell(), "nav.staff").constData());
  ASSERT_NE(d.waitFor("staffPage"), nullptr);
  d.click(testing::navEntry(w.shell(), "nav.settings").constData());
  ASSERT_NE(d.waitFor("generalSettingsTab"), nullptr);
  EXPECT_EQ(textOf(d.find("fieldInput", d.find("receiptFooterField"))), "Ate logo");
  EXPECT_EQ(h.shell().session().currentStore()->footerLine, "Obrigado e volte sempre");

  // The logo removed from its badge, once confirmed: its file goes too.
  const QString lastLogo = StorageService::resolvePath(
      QString::fromStdString(*h.shell().session().currentStore()->logoPath));
  d.click("removeLogoBadge");
  d.confirm();
  ASSERT_TRUE(notified("settings.logo_removed"));
  EXPECT_FALSE(h.shell().session().currentStore()->logoPath);
  EXPECT_FALSE(QFile::exists(lastLogo));
  ASSERT_NE(d.waitFor("uploadLogoButton"), nullptr);
  EXPECT_EQ(d.find("printLogoSwitch"), nullptr);
  app.setDarkMode(false);
}

TEST(StoreSettingsJourney, OnALanClientTheNetworkTabShowsTheLiveLink) {
  Harness& h = Harness::get();
  testing::JourneyWindow& w = h.window();
  testing::JourneyDriver d(w, kWaitMs);
  openSettings(w, d, QSize(1024, 700));
  SettingsController& settings = registered<SettingsController>();
  // The Network tab is the last one seen in standalone mode.
  ASSERT_EQ(settings.tabCount(), 7);
  d.selectTab(6);
  ASSERT_NE(d.waitFor("lanSettingsSection"), nullptr);

  // This PC now a client of a server that answers.
  LanConfig client;
  client.mode = LanMode::client;
  client.serverIp = "192.168.0.20";
  client.port = 8080;
  LanService::setConfig(client);
  SyncEventHub::instance().setStatus(LanConnectionStatus::connected);
  d.click(testing::navEntry(w.shell(), "nav.staff").constData());
  ASSERT_NE(d.waitFor("staffPage"), nullptr);
  d.click(testing::navEntry(w.shell(), "nav.settings").constData());
  ASSERT_NE(d.waitFor("lanSettingsSection"), nullptr);
  EXPECT_EQ(settings.tabCount(), 6);
  EXPECT_FALSE(tabLabels(settings).contains("settings.backup_restore"));
  EXPECT_EQ(settings.selectedTab(), 5) << "the remembered tab, clamped: still Network";
  EXPECT_EQ(textOf(d.find("lanModeText")), uiText("lan.mode_client"));
  EXPECT_EQ(textOf(d.find("lanServerAddress")), "(192.168.0.20:8080)");
  EXPECT_EQ(textOf(d.find("lanStatusText")), uiText("lan.status_connected"));
  d.waitForNoBar();
  d.shoot("1024_network_client_connected");

  // The server goes away: the row turns without leaving the tab.
  SyncEventHub::instance().setStatus(LanConnectionStatus::reconnecting);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return textOf(d.find("lanStatusText")) == uiText("lan.status_reconnecting"); },
      kWaitMs));
  w.window()->resize(QSize(1366, 768));
  QTest::qWait(300);
  d.shoot("1366_network_client_reconnecting");

  // Reconfigure opens the LAN setup page on top, once; its back button
  // returns to the settings as they were.
  d.click("lanReconfigureButton");
  ASSERT_TRUE(w.waitForRoute("/server-setup"));
  EXPECT_EQ(w.shell().router().depth(), 2);
  ASSERT_NE(d.waitFor("lanBackButton"), nullptr);
  d.shoot("1366_lan_setup_from_settings");
  w.window()->resize(QSize(1024, 700));
  QTest::qWait(300);
  d.shoot("1024_lan_setup_from_settings");
  w.window()->resize(QSize(1366, 768));
  QTest::qWait(300);
  d.click("lanBackButton");
  ASSERT_TRUE(w.waitForRoute("/home"));
  EXPECT_EQ(w.shell().router().depth(), 1);
  ASSERT_NE(d.waitFor("lanSettingsSection"), nullptr);
  EXPECT_EQ(settings.selectedTab(), 5) << "the page below kept its state";

  // Saved with nothing changed: back again, the role and the session stay.
  d.click("lanReconfigureButton");
  ASSERT_TRUE(w.waitForRoute("/server-setup"));
  ASSERT_NE(d.waitFor("saveLanButton"), nullptr);
  d.click("saveLanButton");
  ASSERT_TRUE(w.waitForRoute("/home"));
  ASSERT_NE(d.waitFor("lanSettingsSection"), nullptr);
  EXPECT_EQ(LanService::config(), std::optional<LanConfig>(client));
  EXPECT_TRUE(w.shell().session().currentUser().has_value()) << "nobody was signed out";
  LanService::setConfig(std::nullopt);
  SyncEventHub::instance().setStatus(LanConnectionStatus::disconnected);
}

}  // namespace
}  // namespace sorvanta::store_settings_journey
