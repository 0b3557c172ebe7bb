// The import pipeline that the three importers share, shown on categories,
// customers and products: choosing the sheet, the columns, the first data
// row, rows skipped and rows counted nowhere.
#include <gtest/gtest.h>

#include <QTimer>

#include "data/await_task.h"
#include "spreadsheets/fake_workbook_records.h"

namespace sorvanta {
namespace {

using testing::awaitTask;
using testing::FakeCatalog;
using testing::sheetWorkbook;
using Rows = std::vector<std::vector<std::string>>;

ImportCounts importCategories(FakeCatalog& db, const xlsx::Workbook& wb, const char* language = "en") {
  return awaitTask(CategoryImportExportService::importWorkbook(wb, "store", language, db.categoryRecords()));
}

// The error text of an import that fails.
template <class Run>
std::string failure(Run run) {
  try {
    run();
  } catch (const WorkbookImportError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(ImportPipeline, HeadersMatchWhateverTheirCaseSpacingUnderscoresOrDashes) {
  for (const char* header : {"Name", "NAME", " na me ", "Na_Me", "n-a-m-e", "\tName\n"}) {
    FakeCatalog db;
    const ImportCounts counts = importCategories(db, sheetWorkbook("Categories", {{"Other", header}, {"x", "Tea"}}));
    EXPECT_EQ(counts.imported, 1) << header;
    EXPECT_NE(db.categories.named("Tea"), nullptr) << header;
  }
}

TEST(ImportPipeline, ColumnsInAnyOrderWithExtraColumnsAndALaterDuplicateWinning) {
  FakeCatalog db;
  importCategories(db, sheetWorkbook("Categories", {{"Notes", "Color", "Name", "name"},
                                                    {"n", "#FF0000", "First", "Second"}}));
  ASSERT_EQ(db.categories.stored.size(), 1u);
  EXPECT_EQ(db.categories.stored[0].name, "Second");
  EXPECT_EQ(db.categories.stored[0].colorInt, 0xFFFF0000);
}

TEST(ImportPipeline, MissingColumnsFailWithTheEntitysText) {
  FakeCatalog db;
  const xlsx::Workbook headerLow = sheetWorkbook("Categories", {{"My categories"}, {"Name"}, {"Tea"}});
  EXPECT_EQ(failure([&] { importCategories(db, headerLow); }),
            "Missing required column \"Name\" in the file.");
  EXPECT_EQ(failure([&] {
              awaitTask(CustomerImportExportService::importWorkbook(
                  sheetWorkbook("Customers", {{"Phone"}, {"1"}}), "s", "en", db.customerRecords()));
            }),
            "Missing required column \"Name\" in the file.");
  for (const Rows& rows : {Rows{{"Name"}, {"Tea"}}, Rows{{"Price"}, {"1"}}}) {
    EXPECT_EQ(failure([&] {
                awaitTask(ProductImportExportService::importWorkbook(sheetWorkbook("Products", rows), "s",
                                                                     "en", db.productRecords()));
              }),
              "Missing required columns \"Name\" and/or \"Price\" in the file.");
  }
  EXPECT_TRUE(db.categories.stored.empty());
}

TEST(ImportPipeline, FindsItsSheetByTheLanguagesNameOrTheEnglishOne) {
  FakeCatalog db;
  // A Portuguese export read in English: neither name is there.
  EXPECT_EQ(failure([&] { importCategories(db, sheetWorkbook("Categorias", {{"Nome"}, {"Chá"}}), "en"); }),
            "Sheet not found or empty.");
  // An English workbook is found in either language.
  EXPECT_EQ(importCategories(db, sheetWorkbook("Categories", {{"Name"}, {"Tea"}}), "pt").imported, 1);
  EXPECT_EQ(importCategories(db, sheetWorkbook("Categorias", {{"Nome"}, {"Chá"}}), "pt").imported, 1);
  // Another sheet first does not matter; an empty named sheet is empty.
  EXPECT_EQ(failure([&] { importCategories(db, sheetWorkbook("Categories", {}), "en"); }),
            "Sheet not found or empty.");
}

TEST(ImportPipeline, TheFirstDataRowPassesOverAHintRow) {
  struct Case {
    const char* language;
    const char* row1;
    int imported;  // rows 1 and 2 hold names; 1 means row 1 was passed over
  };
  const Case cases[] = {
      {"en", "Required", 1},     {"en", "REQUIRED field", 1}, {"en", "an Optional one", 1},
      {"pt", "Obrigatório", 1},  // the name hint of the language, exactly
      {"en", "Obrigatório", 2},  // not the English hint
      {"en", "Tea", 2},          {"pt", "obrigatório", 2},    // letter case counts for the hint
  };
  for (const Case& c : cases) {
    FakeCatalog db;
    const char* header = std::string(c.language) == "pt" ? "Nome" : "Name";
    const ImportCounts counts =
        importCategories(db, sheetWorkbook("Categories", {{header}, {c.row1}, {"Coffee"}}), c.language);
    EXPECT_EQ(counts.imported, c.imported) << c.language << " " << c.row1;
  }
}

TEST(ImportPipeline, BlankRowsCountNowhereAndNamelessRowsAreSkipped) {
  FakeCatalog db;
  const ImportCounts counts = importCategories(
      db, sheetWorkbook("Categories",
                        {{"Name", "Color"}, {"Tea", ""}, {"", ""}, {"  ", ""}, {"", "#00FF00"}, {"Coffee", ""}}));
  // "  " trims to no name: skipped; the empty row counts nowhere.
  EXPECT_EQ(counts, (ImportCounts{.imported = 2, .updated = 0, .skipped = 2, .categoriesCreated = 0}));
}

TEST(ImportPipeline, TwoRowsOfOneNewNameCreateThenUpdate) {
  FakeCatalog db;
  const ImportCounts counts = importCategories(
      db, sheetWorkbook("Categories", {{"Name", "Color"}, {"Tea", "#111111"}, {"TEA", ""}}));
  EXPECT_EQ(counts.imported, 1);
  EXPECT_EQ(counts.updated, 1);
  ASSERT_EQ(db.categories.stored.size(), 1u);
  EXPECT_EQ(db.categories.stored[0].name, "TEA");
  EXPECT_EQ(db.categories.stored[0].colorInt, 0xFF111111);
}

// Each template, imported unchanged, imports exactly its example row.
TEST(ImportPipeline, AnUnchangedTemplateImportsItsExampleRow) {
  for (const char* language : {"pt", "en"}) {
    FakeCatalog db;
    const QString lang = QString::fromLatin1(language);
    const bool pt = lang == QLatin1String("pt");
    auto read = [](const std::string& bytes) { return xlsx::readWorkbook(bytes); };
    EXPECT_EQ(importCategories(db, read(templateWorkbook(CategoryImportExportService::sheetTexts(lang))), language)
                  .imported,
              1);
    ASSERT_EQ(db.categories.stored.size(), 1u);
    EXPECT_EQ(db.categories.stored[0].name, pt ? "Bebidas" : "Beverages");
    EXPECT_EQ(db.categories.stored[0].colorInt, 0xFF2196F3);

    EXPECT_EQ(awaitTask(CustomerImportExportService::importWorkbook(
                            read(templateWorkbook(CustomerImportExportService::sheetTexts(lang))), "s", lang,
                            db.customerRecords()))
                  .imported,
              1);
    ASSERT_EQ(db.customers.stored.size(), 1u);
    EXPECT_EQ(db.customers.stored[0].name, "Maria Santos");
    EXPECT_EQ(db.customers.stored[0].notes, pt ? "Cliente VIP" : "VIP customer");

    // The product template's hint row says "base units": it is passed over.
    const ImportCounts products = awaitTask(ProductImportExportService::importWorkbook(
        read(templateWorkbook(ProductImportExportService::sheetTexts(lang))), "s", lang, db.productRecords()));
    EXPECT_EQ(products.imported, 1);
    ASSERT_EQ(db.items.stored.size(), 1u);
    const Item& item = db.items.stored[0];
    EXPECT_EQ(item.name, "Coca-Cola 350ml");
    EXPECT_EQ(item.price, 25.0);
    EXPECT_EQ(item.cost, 15.0);
    EXPECT_EQ(item.stock, 100);
    EXPECT_TRUE(item.trackStock);
    EXPECT_EQ(item.soldBy, SoldBy::each);
    EXPECT_EQ(item.barcode, "123456789");
    // The example's category already exists (the category template's example).
    EXPECT_EQ(products.categoriesCreated, 0);
    EXPECT_EQ(item.categoryId, db.categories.stored[0].id);
  }
}

// While an import runs, the event loop gets turns: the window answers.
TEST(ImportPipeline, GivesTheEventLoopTurnsWhileItRuns) {
  Rows rows = {{"Name"}};
  for (int i = 0; i < 1000; ++i) rows.push_back({"c" + std::to_string(i)});
  const xlsx::Workbook wb = sheetWorkbook("Categories", rows);
  FakeCatalog db;
  testing::ensureApplication();
  int ticks = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  ticker.start(0);
  EXPECT_EQ(importCategories(db, wb).imported, 1000);
  EXPECT_GE(ticks, 4);
}

}  // namespace
}  // namespace sorvanta
