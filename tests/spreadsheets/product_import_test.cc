#include <gtest/gtest.h>

#include "data/await_task.h"
#include "spreadsheets/fake_workbook_records.h"
#include "ui/category_palette.h"

namespace sorvanta {
namespace {

using testing::awaitTask;
using testing::FakeCatalog;
using testing::rawSheetWorkbook;
using testing::sheetWorkbook;
using Rows = std::vector<std::vector<std::string>>;

const std::vector<std::string> kProductHeader = {"Name",        "Price",    "Cost",       "Stock",
                                                 "Track Stock", "Category", "Fraction",   "Unit",
                                                 "Barcode",     "SKU",      "Description"};

// One product row: name, price, then the other columns by header.
std::vector<std::string> row(const std::string& name, const std::string& price,
                             std::map<std::string, std::string> others = {}) {
  std::vector<std::string> r(kProductHeader.size());
  r[0] = name;
  r[1] = price;
  for (const auto& [header, value] : others) {
    r[static_cast<size_t>(std::find(kProductHeader.begin(), kProductHeader.end(), header) -
                          kProductHeader.begin())] = value;
  }
  return r;
}

ImportCounts runProductImport(FakeCatalog& db, Rows rows, const char* language = "en") {
  testing::ensureApplication();  // the task starts at once and may wait for a turn of the loop
  rows.insert(rows.begin(), kProductHeader);
  return awaitTask(ProductImportExportService::importWorkbook(sheetWorkbook("Products", rows), "store",
                                                              language, db.productRecords()));
}

TEST(ProductWorkbook, ReadsPricesCostsAndStock) {
  struct Case {
    std::string price, cost, stock;
    bool imported;
    double wantPrice, wantCost;
    int64_t wantStock;
  };
  const Case cases[] = {
      {"25.5", "", "", true, 25.5, 0, 0},          // an empty cost gives 0
      {"25,5", "1", "1", false, 0, 0, 0},           // a comma is no decimal point
      {"-1", "", "", false, 0, 0, 0},               // below 0
      {"", "1", "1", false, 0, 0, 0},               // no price
      {"abc", "", "", false, 0, 0, 0},
      {"NaN", "", "", false, 0, 0, 0},              // never a price
      {"inf", "", "", false, 0, 0, 0},
      {"1e999", "", "", false, 0, 0, 0},
      {"2", "inf", "", false, 0, 0, 0},             // nor a cost
      {"2", "-NaN", "", false, 0, 0, 0},
      {"2", "1e400", "", false, 0, 0, 0},
      {"0", "-3.5", "1500", true, 0, -3.5, 1500},  // a negative cost stays
      {"2", "x", "2.5", true, 2, 0, 0},            // cost no number: 0; stock not whole: 0
      {"2", "", "100.0", true, 2, 0, 0},
      {"2", "", "-7", true, 2, 0, -7},
      {"2", "", "99999999999999999999", true, 2, 0, 0},  // beyond 64 bits
      {"1e3", "", "+5", true, 1000, 0, 5},
  };
  for (const Case& c : cases) {
    FakeCatalog db;
    const ImportCounts counts =
        runProductImport(db, {row("P", c.price, {{"Cost", c.cost}, {"Stock", c.stock}})});
    const std::string label = c.price + " | " + c.cost + " | " + c.stock;
    EXPECT_EQ(counts.imported, c.imported ? 1 : 0) << label;
    EXPECT_EQ(counts.skipped, c.imported ? 0 : 1) << label;
    if (!c.imported || db.items.stored.empty()) continue;
    EXPECT_EQ(db.items.stored[0].price, c.wantPrice) << label;
    EXPECT_EQ(db.items.stored[0].cost, c.wantCost) << label;
    EXPECT_EQ(db.items.stored[0].stock, c.wantStock) << label;
  }
}

// Cells as a spreadsheet program stores them: a whole-number cell of 100 is
// stock 100, a real-number cell of 100 ("100.0") is 0; boolean cells read as
// the yes and no texts.
TEST(ProductWorkbook, NumberAndBooleanCellsReadAsTheirTexts) {
  FakeCatalog db;
  const std::string header =
      "<row><c t=\"inlineStr\"><is><t>Name</t></is></c><c t=\"inlineStr\"><is><t>Price</t></is></c>"
      "<c t=\"inlineStr\"><is><t>Stock</t></is></c><c t=\"inlineStr\"><is><t>Track Stock</t></is></c>"
      "<c t=\"inlineStr\"><is><t>Fraction</t></is></c></row>";
  const std::string rows =
      header +
      "<row><c t=\"inlineStr\"><is><t>Whole</t></is></c><c><v>25.5</v></c><c><v>100</v></c>"
      "<c t=\"b\"><v>0</v></c><c t=\"b\"><v>1</v></c></row>"
      "<row><c t=\"inlineStr\"><is><t>Real</t></is></c><c><v>3</v></c><c><v>100.0</v></c></row>";
  const ImportCounts counts = awaitTask(ProductImportExportService::importWorkbook(
      rawSheetWorkbook("Products", rows), "s", "en", db.productRecords()));
  EXPECT_EQ(counts.imported, 2);
  const Item* whole = db.items.named("Whole");
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->price, 25.5);
  EXPECT_EQ(whole->stock, 100);
  EXPECT_FALSE(whole->trackStock);
  EXPECT_EQ(whole->soldBy, SoldBy::fraction);
  EXPECT_EQ(db.items.named("Real")->stock, 0);
}

TEST(ProductWorkbook, FractionsAndUnits) {
  struct Case {
    const char* fraction;
    const char* unit;
    SoldBy soldBy;
    std::optional<UnitDisplay> want;
  };
  const Case cases[] = {
      {"Y", "", SoldBy::fraction, UnitDisplay::kg},      {"y", "LITER", SoldBy::fraction, UnitDisplay::liter},
      {"yes", "l", SoldBy::fraction, UnitDisplay::liter}, {"1", "L", SoldBy::fraction, UnitDisplay::liter},
      {"true", "m", SoldBy::fraction, UnitDisplay::meter}, {"Y", "un", SoldBy::fraction, UnitDisplay::unit},
      {"Y", "boxes", SoldBy::fraction, UnitDisplay::kg},  {"N", "m", SoldBy::each, std::nullopt},
      {"", "m", SoldBy::each, std::nullopt},              {"S", "m", SoldBy::each, std::nullopt},
  };
  for (const Case& c : cases) {
    FakeCatalog db;
    runProductImport(db, {row("P", "1", {{"Fraction", c.fraction}, {"Unit", c.unit}})});
    ASSERT_EQ(db.items.stored.size(), 1u);
    EXPECT_EQ(db.items.stored[0].soldBy, c.soldBy) << c.fraction << " " << c.unit;
    EXPECT_EQ(db.items.stored[0].unitDisplay, c.want) << c.fraction << " " << c.unit;
  }
}

TEST(ProductWorkbook, YesAndNoFollowTheLanguage) {
  EXPECT_TRUE(ProductImportExportService::parseYesNo("S", false, "S", "N"));
  EXPECT_FALSE(ProductImportExportService::parseYesNo("S", false, "Y", "N"));  // an English file's "S"
  EXPECT_TRUE(ProductImportExportService::parseYesNo("maybe", true, "Y", "N"));
  FakeCatalog db;
  runProductImport(db, {row("P", "1", {{"Track Stock", "S"}, {"Fraction", "S"}})});
  EXPECT_TRUE(db.items.stored[0].trackStock);  // the defaults
  EXPECT_EQ(db.items.stored[0].soldBy, SoldBy::each);
}

TEST(ProductWorkbook, MatchesByBarcodeThenSkuThenName) {
  Item a{.id = "A", .storeId = "old", .name = "Apple", .colorInt = 0xFF000000, .imagePath = "img/a.png",
         .categoryId = "cat-a", .description = "red", .sku = "SKU-A", .barcode = "ABC123", .price = 1,
         .unitDisplay = UnitDisplay::liter, .isActive = false, .isFavorite = true, .synced = true};
  Item b{.id = "B", .storeId = "old", .name = "Banana", .sku = "SKU-B", .price = 1};
  struct Case {
    std::vector<std::string> row;
    const char* updates;
  };
  const Case cases[] = {
      {row("Banana", "2", {{"Barcode", "abc123"}}), "A"},  // barcode first, any case
      {row("Apple", "2", {{"SKU", "sku-b"}}), "B"},
      {row("BANANA", "2"), "B"},
  };
  for (const Case& c : cases) {
    FakeCatalog db;
    db.items.stored = {a, b};
    EXPECT_EQ(runProductImport(db, {c.row}).updated, 1);
    const Item& updated = db.items.stored[c.updates == std::string("A") ? 0 : 1];
    EXPECT_EQ(updated.name, c.row[0]);
    EXPECT_EQ(updated.price, 2);
  }
  // A matched product keeps what the row leaves empty, and its own fields.
  FakeCatalog db;
  db.items.stored = {a};
  runProductImport(
      db, {row("Apple 2", "3", {{"Barcode", "ABC123"}, {"Fraction", "N"}, {"Stock", "9"}})});
  const Item& kept = db.items.stored[0];
  EXPECT_EQ(kept.sku, "SKU-A");
  EXPECT_EQ(kept.description, "red");
  EXPECT_EQ(kept.categoryId, "cat-a");
  EXPECT_EQ(kept.unitDisplay, UnitDisplay::liter);  // not a fraction row: the stored unit
  EXPECT_EQ(kept.colorInt, 0xFF000000);
  EXPECT_EQ(kept.imagePath, "img/a.png");
  EXPECT_FALSE(kept.isActive);
  EXPECT_TRUE(kept.isFavorite);
  EXPECT_FALSE(kept.synced);
  EXPECT_EQ(kept.stock, 9);
  EXPECT_TRUE(kept.trackStock);  // from the row (its default)
  EXPECT_EQ(kept.storeId, "old");
}

TEST(ProductWorkbook, CreatesMissingCategoriesWithPaletteColours) {
  FakeCatalog db;
  db.categories.stored = {Category{.id = "k1", .storeId = "s", .name = "Drinks"},
                          Category{.id = "k2", .storeId = "s", .name = "DRINKS"},  // one name, twice
                          Category{.id = "k3", .storeId = "s", .name = "Food"}};
  const ImportCounts counts = runProductImport(
      db, {row("A", "1", {{"Category", "Snacks"}}), row("B", "1", {{"Category", "drinks"}}),
           row("C", "-1", {{"Category", "Skipped"}}),  // no category
           row("D", "1", {{"Category", "SNACKS"}}), row("E", "1", {{"Category", "Sweets"}})});
  EXPECT_EQ(counts, (ImportCounts{.imported = 4, .updated = 0, .skipped = 1, .categoriesCreated = 2}));
  ASSERT_EQ(db.categories.stored.size(), 5u);
  const Category* snacks = db.categories.named("Snacks");
  const Category* sweets = db.categories.named("Sweets");
  ASSERT_TRUE(snacks && sweets);
  // Two distinct stored names: the first new category takes colour 2.
  EXPECT_EQ(snacks->colorInt, categoryPaletteColor(2));
  EXPECT_EQ(sweets->colorInt, categoryPaletteColor(3));
  EXPECT_EQ(snacks->sortOrder, 0);
  EXPECT_EQ(snacks->storeId, "store");
  EXPECT_EQ(db.items.named("A")->categoryId, snacks->id);
  EXPECT_EQ(db.items.named("D")->categoryId, snacks->id);
  EXPECT_EQ(db.items.named("B")->categoryId, "k2");  // the later of the two stored
  EXPECT_EQ(db.categories.named("Skipped"), nullptr);
}

// A failed category save ends the import; the rows saved before stay.
TEST(ProductWorkbook, AFailedCategorySaveEndsTheImportKeepingEarlierRows) {
  FakeCatalog db;
  db.categories.failWhen = [](const Category& c) { return c.name == "Broken"; };
  EXPECT_THROW(
      runProductImport(db, {row("A", "1"), row("B", "1", {{"Category", "Broken"}}), row("C", "1")}),
      std::runtime_error);
  ASSERT_EQ(db.items.stored.size(), 1u);
  EXPECT_EQ(db.items.stored[0].name, "A");
}

// A failed product save skips its row; a category it created stays.
TEST(ProductWorkbook, AFailedProductSaveSkipsItsRow) {
  FakeCatalog db;
  db.items.failWhen = [](const Item& i) { return i.name == "B"; };
  const ImportCounts counts =
      runProductImport(db, {row("A", "1"), row("B", "1", {{"Category", "New"}}), row("C", "1")});
  EXPECT_EQ(counts, (ImportCounts{.imported = 2, .updated = 0, .skipped = 1, .categoriesCreated = 1}));
  EXPECT_NE(db.categories.named("New"), nullptr);
}

// A new product whose save fails joins nothing: a later row with its
// barcode, or its name, makes the product anew and counts as imported;
// with rows stored a batch at a time and one by one.
TEST(ProductWorkbook, ARowAfterAFailedNewProductMakesItAnew) {
  for (const bool batched : {true, false}) {
    SCOPED_TRACE(batched ? "batched" : "one by one");
    FakeCatalog db;
    db.items.failWhen = [](const Item& i) { return i.price == 1; };
    ProductWorkbookRecords records = db.productRecords();
    if (!batched) records.saveItems = {};
    Rows rows = {kProductHeader,
                 row("Cola", "1", {{"Barcode", "789"}}),
                 row("Cola Zero", "2", {{"Barcode", "789"}}),
                 row("Juice", "1", {{"SKU", "J1"}}),
                 row("juice", "3")};
    testing::ensureApplication();
    const ImportCounts counts = awaitTask(ProductImportExportService::importWorkbook(
        sheetWorkbook("Products", rows), "store", "en", records));
    EXPECT_EQ(counts, (ImportCounts{.imported = 2, .updated = 0, .skipped = 2, .categoriesCreated = 0}));
    ASSERT_EQ(db.items.stored.size(), 2u);
    EXPECT_EQ(db.items.named("Cola Zero")->barcode, "789");
    EXPECT_EQ(db.items.named("juice")->price, 3);
    EXPECT_EQ(db.items.named("juice")->sku, std::nullopt);
  }
}

// Rows are stored a batch at a time. Across batches: a row matching a
// product created by an earlier row (stored or still waiting) updates it;
// a batch whose write fails is saved row by row, so only the failing row
// is skipped; rows after a failed category are never read, those before it
// all stored.
TEST(ProductWorkbook, ManyRowsAreStoredInBatchesWithEveryImportRuleKept) {
  FakeCatalog db;
  db.items.failWhen = [](const Item& i) { return i.name == "P250"; };
  Rows rows;
  for (int i = 0; i < 500; ++i) rows.push_back(row("P" + std::to_string(i), "1", {{"SKU", "S" + std::to_string(i)}}));
  rows.push_back(row("Renamed 3", "7", {{"SKU", "s3"}}));      // the first batch's
  rows.push_back(row("Renamed 499", "8", {{"SKU", "S499"}}));  // the last batch's, still waiting
  const ImportCounts counts = runProductImport(db, rows);
  EXPECT_EQ(counts, (ImportCounts{.imported = 499, .updated = 2, .skipped = 1, .categoriesCreated = 0}));
  EXPECT_EQ(db.items.stored.size(), 499u);
  EXPECT_EQ(db.items.named("P250"), nullptr);
  ASSERT_NE(db.items.named("Renamed 3"), nullptr);
  EXPECT_EQ(db.items.named("Renamed 3")->price, 7);
  EXPECT_EQ(db.items.named("Renamed 499")->sku, "S499");
  EXPECT_EQ(db.items.named("P3"), nullptr);
  EXPECT_LE(db.items.batches, 3);  // not one write per row

  FakeCatalog stopped;
  stopped.categories.failWhen = [](const Category& c) { return c.name == "Broken"; };
  rows.insert(rows.begin() + 300, row("X", "1", {{"Category", "Broken"}}));
  EXPECT_THROW(runProductImport(stopped, rows), std::runtime_error);
  EXPECT_EQ(stopped.items.stored.size(), 300u);
  EXPECT_NE(stopped.items.named("P299"), nullptr);
  EXPECT_EQ(stopped.items.named("P300"), nullptr);
}

TEST(ProductWorkbook, AnUnchangedExportImportedBackUpdatesEachProductOnce) {
  FakeCatalog db;
  db.categories.stored = {Category{.id = "k1", .storeId = "s", .name = "Dairy"}};
  db.items.stored = {
      Item{.id = "1", .storeId = "s", .name = "Milk", .categoryId = "k1", .barcode = "111", .price = 2.5,
           .cost = 1, .stock = 3, .trackStock = true},
      Item{.id = "2", .storeId = "s", .name = "Cheese", .sku = "CH", .price = 12, .stock = 1500,
           .trackStock = true, .soldBy = SoldBy::fraction, .unitDisplay = UnitDisplay::kg},
      Item{.id = "3", .storeId = "s", .name = "Bag", .price = 0.1},
  };
  const std::vector<Item> before = db.items.stored;
  const std::string bytes = ProductImportExportService::exportWorkbook(
      before, db.categories.stored, ProductImportExportService::sheetTexts("en"),
      ProductImportExportService::yesNoTexts("en"));
  const ImportCounts counts = awaitTask(ProductImportExportService::importWorkbook(
      xlsx::readWorkbook(bytes), "s", "en", db.productRecords()));
  EXPECT_EQ(counts, (ImportCounts{.imported = 0, .updated = 3, .skipped = 0, .categoriesCreated = 0}));
  for (size_t i = 0; i < before.size(); ++i) {
    Item expected = before[i];
    expected.updatedAt = db.items.stored[i].updatedAt;
    EXPECT_EQ(db.items.stored[i], expected) << before[i].name;
  }
}

}  // namespace
}  // namespace sorvanta
