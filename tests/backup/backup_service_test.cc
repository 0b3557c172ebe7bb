#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "backup/backup_test_support.h"

namespace sorvanta::testing {
namespace {

namespace fs = std::filesystem;

using BackupServiceTest = BackupFixture;

TEST(BackupNames, FileNameAndTimeStamp) {
  EXPECT_EQ(BackupService::backupFileName(QDate(2026, 3, 5)), "Sorvanta_2026-03-05.backup");
  EXPECT_EQ(BackupService::backupFileName(QDate(2031, 12, 31)), "Sorvanta_2031-12-31.backup");
  EXPECT_EQ(BackupService::backedUpAt(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3, 42))),
            "2026-03-05T09:07:03.042");
  EXPECT_EQ(BackupService::backedUpAt(QDateTime(QDate(2026, 11, 25), QTime(23, 59, 59, 0))),
            "2026-11-25T23:59:59.000");
}

// The archive: the manifest first with its exact bytes, then every file of
// the data folder in listing order under "Sorvanta/", no folder entries,
// each byte-identical to the closed box files; owner-only; boxes open after.
TEST_F(BackupServiceTest, ArchiveHoldsManifestThenEveryFileOfTheDataFolder) {
  backUp();
  EXPECT_EQ(proposedName_, "Sorvanta_2026-03-05.backup");
  EXPECT_TRUE(allBoxesOpen());

  const auto entries = zipEntries(backupPath());
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries[0].first, "manifest.json");
  EXPECT_EQ(
      entries[0].second,
      R"({"appVersion":"v1.0.0","backedUpAt":"2026-03-05T09:07:03.042","platform":"windows"})");

  // The data folder as the closed boxes leave it (no lock files).
  vorn::Vorn::instance().close();
  std::vector<std::string> expected;
  for (const auto& e : fs::recursive_directory_iterator(dataPath()))
    if (e.is_regular_file())
      expected.push_back(
          e.path().lexically_relative(documents_.path().toStdString()).generic_string());
  std::vector<std::string> names;
  for (size_t i = 1; i < entries.size(); ++i) {
    names.push_back(entries[i].first);
    EXPECT_EQ(entries[i].second, readFile(documents_.path().toStdString() + "/" + entries[i].first))
        << entries[i].first;
  }
  EXPECT_EQ(names, expected);
  EXPECT_NE(std::find(names.begin(), names.end(), "Sorvanta/database/vorn/items.vorn"),
            names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "Sorvanta/images/products/p1/photo.png"),
            names.end());

  struct stat st;
  ASSERT_EQ(::stat(backupPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(BackupServiceTest, ReplacesAnOlderFileAndMakesItOwnerOnly) {
  writeFile(backupPath(), "an older backup");
  ::chmod(backupPath().c_str(), 0644);
  backUp();
  EXPECT_EQ(zipEntries(backupPath())[0].first, "manifest.json");
  struct stat st;
  ASSERT_EQ(::stat(backupPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(BackupServiceTest, CancelledSaveDialogWritesNothingAndClosesNothing) {
  BackupEnvironment env = environment();
  bool closed = false;
  env.closeBoxes = [&] { closed = true; };
  BackupService service(env);
  EXPECT_EQ(awaitTask(service.createBackup()), std::nullopt);
  EXPECT_FALSE(closed);
  EXPECT_TRUE(allBoxesOpen());
  EXPECT_TRUE(fs::is_empty(elsewhere_.path().toStdString()));
}

TEST_F(BackupServiceTest, FailedBackupReopensTheBoxesAndLeavesNoFile) {
  savePath_ = QString::fromStdString(backupPath());
  BackupEnvironment env = environment();
  env.dataFolder = [this] { return documents_.filePath("Missing"); };
  BackupService service(env);
  try {
    awaitTask(service.createBackup());
    FAIL() << "the backup should fail";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "App data directory not found.");
  }
  EXPECT_TRUE(allBoxesOpen());
  EXPECT_FALSE(fs::exists(backupPath()));

  savePath_ = elsewhere_.filePath("no-such-folder/shop.backup");
  BackupService unwritable(environment());
  EXPECT_ANY_THROW(awaitTask(unwritable.createBackup()));
  EXPECT_TRUE(allBoxesOpen());
}

// A backup restored on another PC (another Documents folder) opens with
// every record and picture; the change made after the backup is gone.
TEST_F(BackupServiceTest, RestoreOnAFreshDataFolderBringsEveryRecordBack) {
  backUp();
  const std::string picture = readFile(dataPath() + "/images/products/p1/photo.png");

  QTemporaryDir otherPc;
  vorn::Vorn::instance().close();
  vorn::Vorn::instance().init(std::nullopt);
  StorageService::resetForTesting();
  StorageService::setDocumentsFolder(otherPc.path());
  awaitTask(OfflineDB::init());
  awaitTask(OfflineDB::put("items", "item-2", vorn::Map{{"name", "Tea"}}));

  openPath_ = QString::fromStdString(backupPath());
  BackupEnvironment env = environment();
  env.dataFolder = [&] { return otherPc.filePath("Sorvanta"); };
  BackupService service(env);
  ASSERT_TRUE(awaitTask(service.restoreFromFile()));
  EXPECT_TRUE(BoxGate::isClosed());  // until the restart
  EXPECT_FALSE(fs::exists(otherPc.filePath("Sorvanta.restoring").toStdString()));
  EXPECT_FALSE(fs::exists(otherPc.filePath("Sorvanta.replaced").toStdString()));

  BoxGate::reopen();  // as the restarted program does
  const auto items = awaitTask(OfflineDB::getAll("items"));
  ASSERT_EQ(items.size(), 1u);
  ASSERT_NE(items[0].find("name"), nullptr);
  EXPECT_EQ(*items[0].find("name"), vorn::Value("Coffee"));
  EXPECT_EQ(awaitTask(OfflineDB::count("sales")), 1);
  EXPECT_EQ(readFile(otherPc.filePath("Sorvanta/images/products/p1/photo.png").toStdString()),
            picture);
}

TEST_F(BackupServiceTest, CancelledOpenDialogGivesFalseAndClosesNothing) {
  BackupService service(environment());
  EXPECT_FALSE(awaitTask(service.restoreFromFile()));
  EXPECT_TRUE(allBoxesOpen());
}

TEST_F(BackupServiceTest, BackupOfTheManifestAloneLeavesAnEmptyDataFolder) {
  writeZip(backupPath(), {{"manifest.json", "{}"}});
  openPath_ = QString::fromStdString(backupPath());
  BackupService service(environment());
  ASSERT_TRUE(awaitTask(service.restoreFromFile()));
  EXPECT_TRUE(fs::is_directory(dataPath()));
  EXPECT_TRUE(fs::is_empty(dataPath()));
}

// restartApp: the LAN server stops before the new program starts; a start
// that fails reopens the boxes, starts the server again and throws.
TEST_F(BackupServiceTest, RestartStopsTheServerStartsTheProgramAndExits) {
  std::vector<std::string> steps;
  BackupEnvironment env = environment();
  env.restarter.stopLanServer = [&] { steps.push_back("stop"); };
  env.restarter.startLanServer = [&] { steps.push_back("serve"); };
  env.restarter.exit = [&](int code) { steps.push_back("exit " + std::to_string(code)); };
  bool starts = true;
  env.restarter.startProgram = [&] {
    steps.push_back("start");
    return starts;
  };
  BackupService service(env);
  BoxGate::close();
  service.restartApp();
  EXPECT_EQ(steps, (std::vector<std::string>{"stop", "start", "exit 0"}));
  EXPECT_TRUE(BoxGate::isClosed());

  steps.clear();
  starts = false;
  EXPECT_ANY_THROW(service.restartApp());
  EXPECT_EQ(steps, (std::vector<std::string>{"stop", "start", "serve"}));
  EXPECT_TRUE(allBoxesOpen());
}

}  // namespace
}  // namespace sorvanta::testing
