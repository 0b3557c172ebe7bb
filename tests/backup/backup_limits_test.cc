// The limits of a backup are the same both ways: every backup that is made
// can be restored, and a data folder beyond what a restore accepts makes no
// backup at all.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "backup/backup_test_support.h"
#include "backup/killable_disk.h"

namespace sorvanta::testing {
namespace {

namespace fs = std::filesystem;

// The first base comes first: the fixture's folders are made in memory.
class BackupLimitsTest : private TempInMemory, public BackupFixture {};

// A record id as the data layer makes them: 24 hexadecimal digits.
std::string hexId(int n) {
  char id[25];
  std::snprintf(id, sizeof id, "%024x", n);
  return id;
}

// A shop with 50,029 product pictures (beyond the 50,000 entries restores
// once accepted) backs up and restores every one of them.
TEST_F(BackupLimitsTest, FiftyThousandPicturesBackUpAndRestore) {
  constexpr int kPictures = 50029;
  const std::string products = dataPath() + "/images/products/";
  for (int i = 0; i < kPictures; ++i) {
    const std::string folder = products + hexId(i / 100);
    if (i % 100 == 0) fs::create_directories(folder);
    std::ofstream(folder + "/" + hexId(i) + ".png", std::ios::binary) << "png" << i;
  }
  backUp();
  EXPECT_GT(zipEntries(backupPath()).size(), 50000u);

  fs::remove_all(products);
  KillableDisk disk;
  disk.syncs = false;  // fifty thousand syncs say nothing here
  BackupEnvironment env = environment();
  env.disk = &disk;
  env.folders = &disk;
  openPath_ = QString::fromStdString(backupPath());
  BackupService service(env);
  ASSERT_TRUE(awaitTask(service.restoreFromFile()));

  size_t restored = 0;
  for (const auto& entry : fs::recursive_directory_iterator(products))
    restored += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(restored, static_cast<size_t>(kPictures) + 1);  // and the fixture's photo
  EXPECT_EQ(readFile(products + hexId(50) + "/" + hexId(5028) + ".png"), "png5028");
}

// A data folder that a restore within the limits would refuse: nothing is
// written, and the reason is given.
TEST_F(BackupLimitsTest, AFolderBeyondTheRestoreLimitsMakesNoBackup) {
  writeFile(dataPath() + "/images/big.png", std::string(3000, 'b'));
  struct Case {
    const char* what;
    RestoreLimits limits;
    const char* reason;
  };
  const Case cases[] = {
      {"index", RestoreLimits{.maxIndexBytes = 4 * kIndexBytesPerEntry}, kBackupTooManyFiles},
      {"one file", RestoreLimits{.maxEntryBytes = 2000}, kBackupFileTooLarge},
      {"all files", RestoreLimits{.maxTotalBytes = 2000}, kBackupFolderTooLarge},
  };
  BoxGate::close();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    try {
      writeBackupArchive(backupPath(), documents_.path().toStdString(), "Sorvanta", "{}", c.limits);
    } catch (const std::exception& e) {
      error = e.what();
    }
    EXPECT_EQ(error, c.reason);
    EXPECT_FALSE(fs::exists(backupPath()));
  }
}

// Around the index memory of a real backup, whatever limit the writer
// accepts, a restore within that limit accepts the archive too.
TEST_F(BackupLimitsTest, WhatTheWriterAcceptsTheReaderAccepts) {
  for (int i = 0; i < 40; ++i)
    writeFile(dataPath() + "/images/products/" + hexId(i) + "/" + hexId(i) + ".png", "p");
  BoxGate::close();
  const std::string documents = documents_.path().toStdString();
  writeBackupArchive(backupPath(), documents, "Sorvanta", "{}");
  const size_t entries = zipEntries(backupPath()).size();
  const uint64_t around = entries * (kIndexBytesPerEntry + 46 + 80);
  int accepted = 0;
  for (uint64_t limit = around / 2; limit < around * 2; limit += around / 64) {
    const RestoreLimits limits{.maxIndexBytes = limit};
    try {
      writeBackupArchive(backupPath(), documents, "Sorvanta", "{}", limits);
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), kBackupTooManyFiles);
      continue;
    }
    ++accepted;
    EXPECT_NO_THROW({ BackupReader reader(backupPath(), "Sorvanta", limits); }) << limit;
  }
  EXPECT_GT(accepted, 0);
}

}  // namespace
}  // namespace sorvanta::testing
