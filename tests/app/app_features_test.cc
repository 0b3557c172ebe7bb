// The features as the application puts them together, on real boxes: the
// main layout registers their controllers in the features' order, the
// gathered boxes and permission keys, and what one feature takes from
// another reaches it through the composition root: the terminals of the
// open-shift dialog, the shift report's and the sale receipt's print on the
// default printer of the printers' settings, the shifts workbook of the
// shifts page's export, and the texts the catalogue's and the customers'
// workbook failures show.
#include "app/app_features.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

#include <algorithm>
#include <functional>
#include <set>
#include <utility>

#include "app/core/controller_registry.h"
#include "app/core/file_dialog_service.h"
#include "app/core/ui_text.h"
#include "app/core/session_controller.h"
#include "app/core/notification_center.h"
#include "backup/backup_controller.h"
#include "catalog/categories_controller.h"
#include "catalog/products_controller.h"
#include "customers/customers_controller.h"
#include "data/app_boxes.h"
#include "data/record_id.h"
#include "data/setup_repositories.h"
#include "data/temp_data_folder.h"
#include "pos/pos_controller.h"
#include "printing/layout_fixture.h"
#include "printing/printers_controller.h"
#include "printing/raw_sink.h"
#include "printing/receipt_builder.h"
#include "printing/receipt_layouts.h"
#include "printing/receipt_print_service.h"
#include "settings/discounts_controller.h"
#include "settings/payment_methods_controller.h"
#include "settings/pos_devices_controller.h"
#include "settings/settings_controller.h"
#include "settings/store_settings_controller.h"
#include "spreadsheets/xlsx_reader.h"
#include "shifts/open_shift_form.h"
#include "shifts/shift_controller.h"
#include "shifts/shift_details.h"
#include "staff/staff_controller.h"

namespace sorvanta {
namespace {

using testing::awaitTask;
using testing::LayoutFixture;

class AppFeaturesTest : public testing::TempDataFolder {
 protected:
  void SetUp() override {
    TempDataFolder::SetUp();
    awaitTask(OfflineDB::init());
    session_.setStore(fx_.store());
    session_.setCurrentUser(User{.id = "owner", .storeId = "store-1", .name = "Olga",
                                 .role = UserRole::owner});
  }
  void TearDown() override {
    registry_.clear();
    TempDataFolder::TearDown();
  }

  ShellTable table() { return buildShellTable(features_.features()); }

  LayoutFixture fx_;
  SessionController session_;
  ControllerRegistry registry_;
  AppFeatures features_{&session_, &registry_};
};

TEST_F(AppFeaturesTest, TheMainLayoutRegistersTheControllersInTheFeaturesOrder) {
  const std::vector<Feature>& features = features_.features();
  for (size_t i = 1; i < features.size(); ++i) {
    EXPECT_LE(features[i - 1].order, features[i].order) << features[i].name;
  }
  // The table registers every feature's controllers, a feature's after
  // those of the features before it.
  const ShellTable shell = table();
  std::vector<const Controller*> made;
  for (const Feature& feature : features) {
    for (size_t j = 0; j < feature.controllers.size(); ++j) {
      ASSERT_LT(made.size(), shell.controllers.size());
      made.push_back(shell.controllers[made.size()](registry_));
      EXPECT_NE(made.back(), nullptr) << feature.name;
    }
  }
  EXPECT_EQ(made.size(), shell.controllers.size());

  // The order the main layout's controllers keep among themselves.
  const auto position = [&](auto* typed) {
    using T = std::remove_pointer_t<decltype(typed)>;
    const Controller* held = registry_.find<T>();
    EXPECT_NE(held, nullptr);
    return std::find(made.begin(), made.end(), held) - made.begin();
  };
  const std::vector<long> order = {
      position((PosController*)nullptr),         position((StaffController*)nullptr),
      position((ShiftController*)nullptr),       position((SettingsController*)nullptr),
      position((DiscountsController*)nullptr),   position((PaymentMethodsController*)nullptr),
      position((POSDevicesController*)nullptr),  position((PrintersController*)nullptr)};
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
}

TEST_F(AppFeaturesTest, TheFeaturesTogetherHoldTheApplicationsBoxesAndKeys) {
  // Every box of the application, each once (the layers below test with
  // these); a new feature may add its own.
  const std::vector<std::string> boxes = features_.boxes();
  const std::set<std::string> held(boxes.begin(), boxes.end());
  for (const std::string& box : testing::applicationBoxes()) EXPECT_TRUE(held.count(box)) << box;
  EXPECT_EQ(held.size(), boxes.size()) << "each box once";
  EXPECT_EQ(std::vector<std::string>(boxes.begin(), boxes.begin() + 2),
            (std::vector<std::string>{"store", "users"}))
      << "the boxes of the start and the sign-in first";

  // Thirty-four keys in nine groups; each role's defaults keep their order.
  const PermissionVocabulary& keys = features_.tables().permissions;
  ASSERT_EQ(keys.groups().size(), 9u);
  const std::vector<std::string>& all = keys.allKeys();
  ASSERT_EQ(all.size(), 34u);
  EXPECT_EQ(all.front(), "items.view");
  EXPECT_EQ(all[16], "inventory.adjust");
  EXPECT_EQ(all[32], "staff.delete");
  EXPECT_EQ(all.back(), "settings.management");
  EXPECT_EQ(keys.groups()[2].titleKey, "permission.group_sales");
  EXPECT_EQ(keys.groups()[2].entries[3].labelKey, "permission.sale_refund");
  struct RoleDefaults {
    UserRole role;
    size_t count;
    const char* first;
    const char* last;
  };
  const RoleDefaults cases[] = {
      {UserRole::owner, 0, nullptr, nullptr},
      {UserRole::admin, 33, "items.view", "settings.management"},
      {UserRole::manager, 26, "items.view", "staff.view"},
      {UserRole::cashier, 9, "items.view", "shifts.cash_out"},
  };
  for (const RoleDefaults& c : cases) {
    SCOPED_TRACE(std::string(enumName(c.role)));
    const std::vector<std::string> defaults = keys.defaultsFor(c.role);
    ASSERT_EQ(defaults.size(), c.count);
    if (c.count == 0) continue;
    EXPECT_EQ(defaults.front(), c.first);
    EXPECT_EQ(defaults.back(), c.last);
    EXPECT_EQ(std::count(defaults.begin(), defaults.end(), "staff.delete"), 0);
  }
  EXPECT_EQ(keys.defaultsFor(UserRole::cashier),
            (std::vector<std::string>{"items.view", "sales.view", "sales.create", "sales.refund",
                                      "customers.view", "customers.create", "shifts.open",
                                      "shifts.cash_in", "shifts.cash_out"}));
  const std::vector<std::string> manager = keys.defaultsFor(UserRole::manager);
  for (const char* absent :
       {"items.delete", "shifts.export", "staff.create", "staff.update", "settings.management"}) {
    EXPECT_EQ(std::count(manager.begin(), manager.end(), absent), 0) << absent;
  }
}

TEST_F(AppFeaturesTest, TheSettingsPageHostsTheTabsOfEveryFeature) {
  const ShellTable shell = table();
  for (const ControllerFactory& factory : shell.controllers) factory(registry_);
  ASSERT_NE(findPage(shell, 10), nullptr);
  const PageDescriptor& page = *findPage(shell, 10);
  EXPECT_EQ(page.page, QUrl(QStringLiteral("qrc:/Sorvanta/Settings/SettingsPage.qml")));
  ASSERT_TRUE(page.controller);
  auto* settings = qobject_cast<SettingsController*>(page.controller(registry_));
  ASSERT_NE(settings, nullptr);

  // General, discount presets, payment methods, terminals (settings),
  // printers (printing), backup and restore (backup), and Network
  // (settings), each with its page; the tabs that have one with their
  // registered controller.
  const std::vector<std::pair<QString, QObject*>> expected = {
      {QStringLiteral("settings.general"), registry_.find<StoreSettingsController>()},
      {QStringLiteral("nav.discounts"), registry_.find<DiscountsController>()},
      {QStringLiteral("nav.payment_methods"), registry_.find<PaymentMethodsController>()},
      {QStringLiteral("pos_device.title"), registry_.find<POSDevicesController>()},
      {QStringLiteral("printer.title"), registry_.find<PrintersController>()},
      {QStringLiteral("settings.backup_restore"), registry_.find<BackupController>()},
      {QStringLiteral("lan.network_settings"), nullptr},
  };
  ASSERT_EQ(settings->tabCount(), static_cast<int>(expected.size()));
  for (int i = 0; i < settings->tabCount(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(settings->tabs()->value(i, "labelKey"), expected[size_t(i)].first);
    EXPECT_EQ(settings->tabController(i), expected[size_t(i)].second);
    EXPECT_FALSE(settings->tabPage(i).isEmpty());
  }
  EXPECT_NE(settings->tabController(0), nullptr);

  // Selecting the printers tab, and showing the page on it again, reload
  // the printers: a printer stored meanwhile (by another PC) appears.
  PrintersController& printers = registry_.get<PrintersController>();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !printers.loading(); }, 5000));
  const auto storeOne = [](const char* name) {
    Printer p = LayoutFixture::printer(PaperSize::mm80, PrinterProtocol::usb);
    p.id = generateId();
    p.name = name;
    awaitTask(PrinterRepository::save(p));
  };
  storeOne("Kitchen");
  settings->selectTab(4);
  EXPECT_TRUE(QTest::qWaitFor([&] { return printers.printers()->count() == 1; }, 5000));
  storeOne("Bar");
  page.reload(*settings);
  EXPECT_TRUE(QTest::qWaitFor([&] { return printers.printers()->count() == 2; }, 5000));
}

TEST_F(AppFeaturesTest, FeaturesReachEachOtherThroughTheRoot) {
  testing::RawSink device;  // a network printer
  Printer printer = LayoutFixture::printer(PaperSize::mm80, PrinterProtocol::ethernet);
  printer.id = generateId();
  printer.address = "127.0.0.1";
  printer.port = device.port();
  printer.isDefault = true;
  awaitTask(PrinterRepository::save(printer));

  for (const ControllerFactory& factory : table().controllers) factory(registry_);
  POSDevicesController& terminals = registry_.get<POSDevicesController>();
  PrintersController& printers = registry_.get<PrintersController>();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return terminals.count() == 1 && printers.defaultPrinter().has_value(); }, 5000));

  // The open-shift dialog offers the terminals' active terminals and
  // follows them.
  ShiftController& shifts = registry_.get<ShiftController>();
  OpenShiftForm form(&shifts);
  ASSERT_EQ(form.terminalsModel()->count(), 1);
  EXPECT_EQ(form.terminalsModel()->at(0)->name, "Terminal 1");
  ASSERT_TRUE(awaitTask(terminals.savePOSDevice(std::nullopt, true, "Caixa 2")));
  EXPECT_EQ(form.terminalsModel()->count(), 2);

  // A closed shift's report, then a completed sale's receipt (a first
  // print, with the drawer's opening), on the printers' default printer.
  // Each print is one connection, carrying the bytes.
  const ReceiptContext context = sessionReceiptContext(&session_);
  const CashRegister closed = LayoutFixture::closedShift();
  awaitTask(ShiftDetails(&shifts, closed).printReport());
  ASSERT_TRUE(QTest::qWaitFor([&] { return device.finished() == 1; }, 5000));
  EXPECT_EQ(device.received(0), buildShiftReport(context, closed, printer));

  const Sale sale = LayoutFixture::sale();
  awaitTask(registry_.get<PosController>().printSaleReceipt(sale));
  ASSERT_TRUE(QTest::qWaitFor([&] { return device.finished() == 2; }, 5000));
  EXPECT_EQ(device.received(1), ReceiptBuilder::buildSaleReceipt(context, sale, printer, false));

  // The shifts page's export writes the shifts workbook where the save
  // dialog says.
  const QString path = documents_.filePath("shifts.xlsx");
  FileDialogService::instance().setAnswerer(
      [&](const FileDialogRequest& request) { return request.save ? std::optional(path) : std::nullopt; });
  awaitTask(shifts.workbook()->runExport());
  FileDialogService::instance().setAnswerer({});
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  const xlsx::Workbook wb =
      xlsx::readWorkbook(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
  ASSERT_EQ(wb.sheets.size(), 1u);
  EXPECT_EQ(QString::fromStdString(wb.sheets[0].name()), uiText("shift.col.sheet_name"));

  // Once the main layout has closed, no printer is the default.
  registry_.clear();
  EXPECT_FALSE(awaitTask(ReceiptPrintService::instance().printShiftReport(closed)));
  EXPECT_EQ(device.connections(), 2);
}

TEST_F(AppFeaturesTest, WorkbookFailuresSayTheTextsOfTheirPage) {
  for (const ControllerFactory& factory : table().controllers) factory(registry_);
  // An open dialog picks a file that is no workbook; a save dialog a place
  // in a folder that does not exist.
  const QString notAWorkbook = documents_.filePath("prices.xlsx");
  {
    QFile file(notAWorkbook);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("name;price\nbread;2.50\n");
  }
  const QString nowhere = documents_.filePath("gone/out.xlsx");
  FileDialogService::instance().setAnswerer([&](const FileDialogRequest& request) {
    return std::optional(request.save ? nowhere : notAWorkbook);
  });
  NotificationCenter& bars = NotificationCenter::instance();
  bars.setTiming(0, 100);  // a bar stays 0.3 s

  const struct {
    const char* page;
    WorkbookActions* actions;
    const char* templateKey;
    const char* exportKey;
    const char* importKey;
  } pages[] = {
      {"categories", registry_.get<CategoriesController>().workbook(), "common.error_occurred",
       "common.error_occurred", "common.error_occurred"},
      {"customers", registry_.get<CustomersController>().workbook(), "customer.template.error",
       "customer.export.error", "customer.import.invalid_file"},
      {"products", registry_.get<ProductsController>().workbook(), "product.template.error",
       "product.export.error", "product.import.invalid_file"},
  };
  for (const auto& page : pages) {
    SCOPED_TRACE(page.page);
    const auto said = [&](QCoro::Task<void> run) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return !bars.active(); }, 5000));
      awaitTask(std::move(run));
      EXPECT_EQ(bars.title(), uiText("common.error"));
      return bars.message();
    };
    EXPECT_EQ(said(page.actions->runTemplate()), uiText(page.templateKey));
    EXPECT_EQ(said(page.actions->runExport()), uiText(page.exportKey));
    EXPECT_EQ(said(page.actions->runImport()), uiText(page.importKey));
    EXPECT_FALSE(page.actions->isImporting() || page.actions->isExporting());
  }
  FileDialogService::instance().setAnswerer({});
  EXPECT_TRUE(QTest::qWaitFor([&] { return !bars.active(); }, 5000));
  bars.setTiming(1000, 1000);
}

}  // namespace
}  // namespace sorvanta
