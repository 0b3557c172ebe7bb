#include <gtest/gtest.h>

#include "data/await_task.h"
#include "data/clock.h"
#include "data/temp_data_folder.h"
#include "spreadsheets/fake_workbook_records.h"

namespace sorvanta {
namespace {

using testing::awaitTask;
using testing::FakeCatalog;
using testing::sheetWorkbook;

TEST(CategoryWorkbook, ParsesHexColours) {
  const std::pair<const char*, std::optional<int64_t>> cases[] = {
      {"#2196F3", 0xFF2196F3},   {"#2196f3", 0xFF2196F3}, {"2196F3", 0xFF2196F3},
      {"0x2196F3", 0xFF2196F3},  {"0X2196F3", 0xFF2196F3}, {" #2196F3 ", 0xFF2196F3},
      {"802196F3", 0x802196F3},  {"#FFF", 0xFF000FFF},     {"00FF00FF", 0x00FF00FF},
      {"FFFFFFFF", 0xFFFFFFFF},  {"1FFFFFFFF", std::nullopt},  // above 32 bits: no colour
      {"red", std::nullopt},     {"", std::nullopt},       {"#", std::nullopt},
      {"-FF", std::nullopt},     {"12 34", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(CategoryImportExportService::parseHexColor(QString::fromUtf8(text)), expected) << text;
  }
}

TEST(CategoryWorkbook, UpdatesKeepWhatTheRowLeavesOutAndNewOnesStartFirst) {
  FakeCatalog db;
  const Category tea{.id = "c1", .storeId = "old-store", .name = "Tea", .colorInt = 0xFF123456,
                     .imagePath = "images/c1.png", .sortOrder = 4, .synced = true,
                     .createdAt = Instant(std::chrono::seconds(1000))};
  const Category soda{.id = "c2", .storeId = "old-store", .name = "Soda", .colorInt = 0xFF654321,
                      .sortOrder = 2, .createdAt = Instant(std::chrono::seconds(1000))};
  db.categories.stored = {tea, soda};
  ManualClock clock(Instant(std::chrono::seconds(5000)));
  ScopedClock useClock(clock);
  const ImportCounts counts = awaitTask(CategoryImportExportService::importWorkbook(
      sheetWorkbook("Categories", {{"Name", "Color"}, {"TEA", ""}, {"soda", "blue"}, {"Juice", "#ABCDEF"}}),
      "store", "en", db.categoryRecords()));
  EXPECT_EQ(counts, (ImportCounts{.imported = 1, .updated = 2, .skipped = 0, .categoriesCreated = 0}));
  const Category& updated = db.categories.stored[0];
  EXPECT_EQ(updated.name, "TEA");  // the row's letter case
  EXPECT_EQ(updated.colorInt, 0xFF123456);
  EXPECT_EQ(updated.storeId, "old-store");
  EXPECT_EQ(updated.imagePath, "images/c1.png");
  EXPECT_EQ(updated.sortOrder, 4);
  EXPECT_FALSE(updated.synced);
  EXPECT_EQ(updated.createdAt, tea.createdAt);
  EXPECT_EQ(updated.updatedAt, Instant(std::chrono::seconds(5000)));
  EXPECT_EQ(db.categories.stored[1].colorInt, 0xFF654321);  // unreadable colour keeps it
  const Category* juice = db.categories.named("Juice");
  ASSERT_NE(juice, nullptr);
  EXPECT_EQ(juice->storeId, "store");
  EXPECT_EQ(juice->colorInt, 0xFFABCDEF);
  EXPECT_EQ(juice->sortOrder, 0);
  EXPECT_FALSE(juice->updatedAt.has_value());
  EXPECT_EQ(juice->id.size(), 24u);
}

// A failed save skips its row, is logged with the row's number, and the
// import goes on; rows saved before stay saved.
TEST(CategoryWorkbook, AFailedSaveSkipsItsRowAndTheImportGoesOn) {
  FakeCatalog db;
  db.categories.failWhen = [](const Category& c) { return c.name == "Bad"; };
  testing::ensureApplication();
  testing::LogCapture log;
  const ImportCounts counts = awaitTask(CategoryImportExportService::importWorkbook(
      sheetWorkbook("Categories", {{"Name"}, {"Good"}, {"Bad"}, {"Fine"}}), "s", "en",
      db.categoryRecords()));
  EXPECT_EQ(counts, (ImportCounts{.imported = 2, .updated = 0, .skipped = 1, .categoriesCreated = 0}));
  EXPECT_TRUE(log.lines().contains("CategoryImportExportService: row 3 error: disk full"))
      << log.lines().join("\n").toStdString();
}

}  // namespace
}  // namespace sorvanta
