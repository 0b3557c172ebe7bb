// The sales and shifts exports and the catalogue workbooks on real boxes in
// a temporary Documents folder: every record of the box is written,
// whatever its status, store or user, and read in pages.
#include <gtest/gtest.h>

#include <QFile>

#include "data/catalog_repositories.h"
#include "data/record_access.h"
#include "data/record_id.h"
#include "data/temp_data_folder.h"
#include "spreadsheets/category_workbook.h"
#include "spreadsheets/paged_records.h"
#include "spreadsheets/product_workbook.h"
#include "spreadsheets/sales_export.h"
#include "spreadsheets/sheet_texts.h"

namespace sorvanta {
namespace {

using testing::awaitTask;

class ExportsOnBoxes : public testing::TempDataFolder {
 protected:
  void SetUp() override {
    TempDataFolder::SetUp();
    awaitTask(OfflineDB::init());
  }

  WorkbookContext savingTo(const QString& name) {
    WorkbookContext context;
    context.language = QStringLiteral("en");
    context.currencyCode = QStringLiteral("USD");
    context.currencySymbol = QStringLiteral("$");
    const QString path = documents_.filePath(name);
    context.dialogs.save = [path](QString, QString) -> QCoro::Task<std::optional<QString>> {
      co_return path;
    };
    return context;
  }

  xlsx::Workbook written(const QString& name) {
    QFile f(documents_.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    return xlsx::readWorkbook(std::string(b.constData(), static_cast<size_t>(b.size())));
  }
};

TEST_F(ExportsOnBoxes, EverySaleAndEveryShiftIsWritten) {
  std::vector<Sale> sales;
  const SaleStatus statuses[] = {SaleStatus::paid, SaleStatus::refunded, SaleStatus::partialRefunded};
  for (int i = 0; i < 7; ++i) {
    Sale s;
    s.id = RecordId::create().toHexString();
    s.saleNumber = "S" + std::to_string(i);
    s.storeId = i == 6 ? "other-store" : "store";
    s.userId = i % 2 ? "u1" : "u2";
    s.status = statuses[i % 3];
    s.createdAt = Instant(std::chrono::seconds(1000 - i));  // stored newest first
    sales.push_back(s);
  }
  awaitTask(record_access::saveAll("sales", sales));
  // Pages of two: the last page is short, none is read twice.
  const std::vector<Sale> paged = awaitTask(allRecordsInPages<Sale>("sales", 2));
  ASSERT_EQ(paged.size(), 7u);
  EXPECT_EQ(paged[6].saleNumber, "S6");
  // Sales that do not read, one at the end of a page and two in a row
  // across pages, are passed over: every other sale still once, in order.
  for (const std::string& key : {sales[1].id + "x", sales[4].id + "x", sales[4].id + "y"}) {
    vorn::Map broken = sales[1].toJson();
    broken.set("total", "none");
    awaitTask(OfflineDB::put("sales", key, broken));
  }
  std::string numbers;
  for (const Sale& s : awaitTask(allRecordsInPages<Sale>("sales", 2)))
    numbers += s.saleNumber + ",";
  EXPECT_EQ(numbers, "S0,S1,S2,S3,S4,S5,S6,");

  ASSERT_TRUE(awaitTask(SalesExportService::exportToFile(savingTo("sales.xlsx"))));
  const testing::Table rows = testing::sheetTable(written("sales.xlsx").sheets[0], 1);
  EXPECT_EQ(rows, (testing::Table{{"Sale #"}, {"S6"}, {"S5"}, {"S4"}, {"S3"}, {"S2"}, {"S1"}, {"S0"}}));

  CashRegister open{.id = RecordId::create().toHexString(), .storeId = "store", .posName = "T1",
                    .userName = "Ana", .openedAt = Instant(std::chrono::seconds(50))};
  CashRegister closed = open;
  closed.id = RecordId::create().toHexString();
  closed.status = ShiftStatus::closed;
  closed.openedAt = Instant(std::chrono::seconds(10));
  closed.closedAt = Instant(std::chrono::seconds(20));
  awaitTask(record_access::saveAll("shifts", std::vector<CashRegister>{open, closed}));
  ASSERT_TRUE(awaitTask(ShiftsExportService::exportToFile(savingTo("shifts.xlsx"))));
  EXPECT_EQ(testing::sheetTable(written("shifts.xlsx").sheets[0], 1),
            (testing::Table{{"Status"}, {"Closed"}, {"Open"}}));
}

TEST_F(ExportsOnBoxes, ProductsGoOutAndComeBackThroughTheDataLayer) {
  awaitTask(CategoryRepository::save(Category{.id = RecordId::create().toHexString(), .storeId = "s",
                                              .name = "Dairy"}));
  awaitTask(ItemRepository::save(Item{.id = RecordId::create().toHexString(), .storeId = "s",
                                      .name = "Milk", .barcode = "789", .price = 2.5, .stock = 4,
                                      .trackStock = true}));
  ASSERT_TRUE(awaitTask(ProductImportExportService::exportToFile(savingTo("p.xlsx"))));
  const ImportCounts counts = awaitTask(ProductImportExportService::importWorkbook(
      written("p.xlsx"), "s", "en", ProductWorkbookRecords::data()));
  EXPECT_EQ(counts.updated, 1);
  const std::vector<Item> items = awaitTask(record_access::getAll<Item>("items"));
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].stock, 4);
  EXPECT_TRUE(items[0].updatedAt.has_value());
}

}  // namespace
}  // namespace sorvanta
