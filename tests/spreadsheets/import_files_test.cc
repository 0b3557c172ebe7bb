// Imports from a picked file: the dialog cancelled, a file read on a worker
// thread, and hostile files, each refused with nothing imported.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "data/await_task.h"
#include "spreadsheets/fake_workbook_records.h"

namespace sorvanta {
namespace {

using testing::awaitTask;
using testing::FakeCatalog;
using testing::inlineRows;
using testing::oneSheetParts;
using testing::Parts;
using testing::zipParts;

class ImportFiles : public ::testing::Test {
 protected:
  void SetUp() override { testing::ensureApplication(); }

  QString write(const std::string& name, const std::string& bytes) {
    const QString path = dir_.filePath(QString::fromStdString(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
  }

  // A context whose open dialog picks `path` (none: cancelled) and records
  // its title.
  WorkbookContext picking(std::optional<QString> path) {
    WorkbookContext context;
    context.language = QStringLiteral("en");
    context.dialogs.open = [this, path](QString title) -> QCoro::Task<std::optional<QString>> {
      titles_ << title;
      co_return path;
    };
    return context;
  }

  QTemporaryDir dir_;
  QStringList titles_;
};

TEST_F(ImportFiles, ACancelledDialogImportsNothing) {
  FakeCatalog db;
  EXPECT_FALSE(awaitTask(CategoryImportExportService::importFromFile(picking(std::nullopt), "s",
                                                                    db.categoryRecords())));
  EXPECT_FALSE(awaitTask(CustomerImportExportService::importFromFile(picking(QString()), "s",
                                                                    db.customerRecords())));
  EXPECT_EQ(titles_, (QStringList{"Select categories Excel file", "Select customers Excel file"}));
  EXPECT_EQ(db.categories.saves + db.customers.saves, 0);
}

TEST_F(ImportFiles, ImportsThePickedFile) {
  FakeCatalog db;
  const QString path = write(
      "p.xlsx", zipParts(oneSheetParts("Products", inlineRows({{"Name", "Price"}, {"Tea", "2"}}))));
  const std::optional<ProductImportResult> result = awaitTask(
      ProductImportExportService::importFromFile(picking(path), "s", db.productRecords()));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->imported, 1);
  EXPECT_EQ(titles_, QStringList{"Select products Excel file"});
}

// Each file is refused as a whole ("Invalid Excel file."): no record saved.
TEST_F(ImportFiles, HostileFilesAreRefusedWithNothingImported) {
  const std::string good = inlineRows({{"Name", "Price"}, {"Tea", "2"}});
  auto withSheet = [](const std::string& xml) {
    Parts parts = oneSheetParts("Products", "");
    parts["xl/worksheets/sheet1.xml"] = xml;
    return zipParts(parts);
  };
  Parts bomb = oneSheetParts("Products", good);
  bomb["xl/worksheets/sheet1.xml"].insert(21, std::string((64u << 20) + 1, ' '));  // inflates past 64 MiB
  const std::string price = "<row><c t=\"inlineStr\"><is><t>Name</t></is></c>"
                            "<c t=\"inlineStr\"><is><t>Price</t></is></c></row>";
  const std::pair<const char*, std::string> files[] = {
      {"not an archive", "Name;Price\nTea;2\n"},
      {"part inflating past its limit", zipParts(bomb)},
      {"document type with entities",
       withSheet("<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;\">]>"
                 "<worksheet><sheetData><row><c t=\"inlineStr\"><is><t>&b;</t></is></c></row>"
                 "</sheetData></worksheet>")},
      {"shared-string index out of range",
       zipParts(oneSheetParts("Products", price + "<row><c t=\"s\"><v>7</v></c><c><v>2</v></c></row>",
                              "<si><t>Tea</t></si>"))},
      {"NaN price cell",
       zipParts(oneSheetParts("Products", price + "<row><c t=\"inlineStr\"><is><t>Tea</t></is></c>"
                                                  "<c><v>NaN</v></c></row>"))},
      {"infinite cost cell",
       zipParts(oneSheetParts("Products", price + "<row><c t=\"inlineStr\"><is><t>Tea</t></is></c>"
                                                  "<c><v>2</v></c><c><v>-INF</v></c></row>"))},
      {"row beyond 1,048,576", zipParts(oneSheetParts("Products", price + "<row r=\"1048577\"/>"))},
      {"column beyond 16,384",
       zipParts(oneSheetParts("Products", price + "<row><c r=\"XFE2\"><v>1</v></c></row>"))},
  };
  for (const auto& [what, bytes] : files) {
    FakeCatalog db;
    const QString path = write("hostile.xlsx", bytes);
    std::string error;
    try {
      awaitTask(ProductImportExportService::importFromFile(picking(path), "s", db.productRecords()));
    } catch (const WorkbookImportError& e) {
      error = e.what();
    }
    EXPECT_EQ(error, "Invalid Excel file.") << what;
    EXPECT_EQ(db.items.saves + db.categories.saves, 0) << what;
  }
}

// The app's own export of a catalogue whose sheet is more XML than a part
// read whole may be (64 MiB) imports back: the sheet is read as it
// inflates.
TEST_F(ImportFiles, AnExportWithMoreThanSixtyFourMebibytesOfSheetImportsBack) {
  std::vector<Item> items;
  for (int i = 0; i < 2300; ++i) {
    const std::string n = std::to_string(i);
    items.push_back(Item{.id = "id" + n, .storeId = "s", .name = "Product " + n,
                         .description = std::string(30000, static_cast<char>('a' + i % 26)) + n, .barcode = "B" + n,
                         .price = 1.5});
  }
  const std::string bytes = ProductImportExportService::exportWorkbook(
      items, {}, ProductImportExportService::sheetTexts("en"), ProductImportExportService::yesNoTexts("en"));
  xlsx::ZipEntries zip(bytes, {.maxPartBytes = size_t{1} << 30, .maxTotalBytes = size_t{1} << 30});
  ASSERT_GT(zip.read("xl/worksheets/sheet1.xml")->size(), size_t{64} << 20);

  FakeCatalog db;
  const std::optional<ProductImportResult> counts = awaitTask(ProductImportExportService::importFromFile(
      picking(write("export.xlsx", bytes)), "s", db.productRecords()));
  ASSERT_TRUE(counts);
  EXPECT_EQ(counts->imported, 2300);
  ASSERT_EQ(db.items.stored.size(), 2300u);
  EXPECT_EQ(db.items.named("Product 2299")->description, items.back().description);
}

// Rows that hold numbers no record may take are refused one by one: a
// file of only such rows imports nothing. A stock beyond 64 bits reads as
// 0 and a colour above FFFFFFFF gives none.
TEST_F(ImportFiles, OutOfRangeNumbersInTextCells) {
  FakeCatalog db;
  const QString products = write(
      "p.xlsx", zipParts(oneSheetParts("Products", inlineRows({{"Name", "Price", "Cost", "Stock"},
                                                               {"A", "NaN", "", ""},
                                                               {"B", "Infinity", "", ""},
                                                               {"C", "1", "-inf", ""},
                                                               {"D", "1", "", "18446744073709551616"}}))));
  const auto counts =
      awaitTask(ProductImportExportService::importFromFile(picking(products), "s", db.productRecords()));
  EXPECT_EQ(counts->skipped, 3);
  ASSERT_EQ(db.items.stored.size(), 1u);
  EXPECT_EQ(db.items.stored[0].stock, 0);
  const QString categories = write(
      "c.xlsx", zipParts(oneSheetParts("Categories", inlineRows({{"Name", "Color"}, {"Big", "#1FFFFFFFF"}}))));
  awaitTask(CategoryImportExportService::importFromFile(picking(categories), "s", db.categoryRecords()));
  ASSERT_NE(db.categories.named("Big"), nullptr);
  EXPECT_FALSE(db.categories.named("Big")->colorInt.has_value());
}

}  // namespace
}  // namespace sorvanta
