// Restores that must not happen: each is refused (or fails) with the data
// folder left byte-identical, every box open again and nothing written
// outside the data folder.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "backup/backup_test_support.h"
#include "backup/restore_swap.h"
#include "store/store_test_support.h"

namespace sorvanta::testing {
namespace {

namespace fs = std::filesystem;

const std::string kInvalid = "Invalid backup file";

class RestoreRefusalTest : public BackupFixture {
 protected:
  // Restores from `archive` and returns the error's text ("" when it
  // succeeded), checking that the data folder and the Documents folder
  // are as they were and every box is open.
  std::string refusedRestore(const std::string& archive, BackupEnvironment env) {
    const auto before = folderSnapshot(dataPath());
    const auto documentsBefore = folderSnapshot(documents_.path().toStdString());
    openPath_ = QString::fromStdString(archive);
    BackupService service(std::move(env));
    std::string error;
    try {
      awaitTask(service.restoreFromFile());
    } catch (const std::exception& e) {
      error = e.what();
    }
    EXPECT_EQ(folderSnapshot(dataPath()), before);
    EXPECT_EQ(folderSnapshot(documents_.path().toStdString()), documentsBefore);
    EXPECT_TRUE(allBoxesOpen());
    return error;
  }
  std::string refusedRestore(const std::string& archive) {
    return refusedRestore(archive, environment());
  }

  std::string archive() const { return backupPath(); }
};

TEST_F(RestoreRefusalTest, HostileNamesAndKindsAreRefusedBeforeAnythingIsClosed) {
  const TestEntry manifest{"manifest.json", "{}"};
  struct Case {
    const char* what;
    TestEntry entry;
  };
  const Case cases[] = {
      {"climbs out", {"Sorvanta/../evil.txt", "x"}},
      {"climbs out deeper", {"Sorvanta/database/../../evil.txt", "x"}},
      {"starts above", {"../evil.txt", "x"}},
      {"absolute", {"/tmp/evil.txt", "x"}},
      {"absolute under the folder's name", {"/Sorvanta/evil.txt", "x"}},
      {"drive", {"C:/Sorvanta/evil.txt", "x"}},
      {"colon inside", {"Sorvanta/images/a:b.png", "x"}},
      {"backslashes", {"Sorvanta\\..\\evil.txt", "x"}},
      {"beside the data folder", {"Other/evil.txt", "x"}},
      {"prefix of the folder's name", {"SorvantaX/evil.txt", "x"}},
      {"empty segment", {"Sorvanta//evil.txt", "x"}},
      {"dot segment", {"Sorvanta/./evil.txt", "x"}},
      {"folder name as a file", {"Sorvanta", "x"}},
      {"symbolic link", {"Sorvanta/images/link.png", "/etc/passwd", true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeZip(archive(), {manifest, {"Sorvanta/database/vorn/items.vorn", "new"}, c.entry});
    EXPECT_EQ(refusedRestore(archive()), kBackupUnsafeEntry);
  }
  EXPECT_FALSE(fs::exists(documents_.filePath("evil.txt").toStdString()));
  EXPECT_FALSE(fs::exists("/tmp/evil.txt"));
}

TEST_F(RestoreRefusalTest, NameWithNulIsRefused) {
  // Written with a placeholder, then the placeholder byte set to NUL in
  // both the local and the central header.
  writeZip(archive(), {{"manifest.json", "{}"}, {"Sorvanta/evil#.txt", "x"}});
  std::string bytes = readFile(archive());
  for (size_t at = bytes.find("evil#"); at != std::string::npos; at = bytes.find("evil#", at))
    bytes[at + 4] = '\0';
  writeFile(archive(), bytes);
  EXPECT_EQ(refusedRestore(archive()), kBackupUnsafeEntry);
}

TEST_F(RestoreRefusalTest, UnreadableOrIncompleteArchivesKeepTheirMessages) {
  // The three refusals of a plain restore, in the order they are checked.
  EXPECT_EQ(refusedRestore(elsewhere_.filePath("gone.backup").toStdString()), kBackupNotFound);

  writeFile(archive(), "name,price\nCoffee,4.50\n");
  EXPECT_EQ(refusedRestore(archive()), kBackupUnreadable);

  writeZip(archive(), {{"Sorvanta/database/vorn/items.vorn", "x"}});
  EXPECT_EQ(refusedRestore(archive()), kBackupNoManifest);

  writeZip(archive(), {{"Sorvanta/manifest.json", "{}"}, {"Sorvanta/a.txt", "x"}});
  EXPECT_EQ(refusedRestore(archive()), kBackupNoManifest);

  // A real backup cut short.
  backUp();
  const std::string whole = readFile(archive());
  writeFile(archive(), whole.substr(0, whole.size() / 2));
  EXPECT_EQ(refusedRestore(archive()), kBackupUnreadable);
}

TEST_F(RestoreRefusalTest, SizesAndCountsBeyondTheLimitsAreRefused) {
  BackupEnvironment small = environment();
  small.limits.maxEntryBytes = 1 << 20;
  small.limits.maxTotalBytes = 3 << 20;
  const std::string megabytes4(4 << 20, '\0');

  // A few kilobytes that inflate to 4 MB.
  writeZip(archive(), {{"manifest.json", "{}"}, {"Sorvanta/bomb.bin", megabytes4}});
  EXPECT_LT(fs::file_size(archive()), 64u << 10);
  EXPECT_EQ(refusedRestore(archive(), small), kBackupTooLarge);

  // The same, its headers claiming 10 bytes: the bytes are counted as
  // they come, the claim is not believed.
  std::string bytes = readFile(archive());
  const uint32_t real = 4u << 20;
  for (size_t at = 0; (at = bytes.find(std::string(reinterpret_cast<const char*>(&real), 4), at)) !=
                      std::string::npos;
       at += 4)
    bytes[at] = 10, bytes[at + 1] = 0, bytes[at + 2] = 0, bytes[at + 3] = 0;
  writeFile(archive(), bytes);
  EXPECT_NE(refusedRestore(archive(), small).find(kInvalid), std::string::npos);

  // Each entry under the limit, together above it.
  const std::string megabyte(1 << 20, 'a');
  writeZip(archive(), {{"manifest.json", "{}"},
                       {"Sorvanta/a", megabyte},
                       {"Sorvanta/b", megabyte},
                       {"Sorvanta/c", megabyte},
                       {"Sorvanta/d", megabyte}});
  EXPECT_EQ(refusedRestore(archive(), small), kBackupTooLarge);

  // Not above the disk's free space (less the spare bytes).
  BackupEnvironment tight = environment();
  tight.freeSpace = [&](const QString&) { return tight.limits.spareBytes + (512u << 10); };
  writeZip(archive(), {{"manifest.json", "{}"}, {"Sorvanta/a", megabyte}});
  EXPECT_EQ(refusedRestore(archive(), tight), kBackupNoSpace);
}

// The entries are bounded by the memory their index takes, not by their
// count: a hundred thousand tiny entries take more than 32 MiB.
TEST_F(RestoreRefusalTest, HundredThousandTinyEntriesBeyondTheIndexMemoryAreRefused) {
  std::vector<TestEntry> entries{{"manifest.json", "{}"}};
  for (int i = 0; i < 100000; ++i) entries.push_back({"Sorvanta/f" + std::to_string(i), ""});
  writeZip(archive(), entries);
  BackupEnvironment small = environment();
  small.limits.maxIndexBytes = 32u << 20;
  EXPECT_EQ(refusedRestore(archive(), small), kBackupTooManyEntries);
}

// The real folder operations, with the swap of two folders failing, or
// not offered by the file system.
class SwapFailing : public FolderOps {
 public:
  bool exchangeFails = false;
  bool canExchange = true;
  bool exchange(const std::string& a, const std::string& b) override {
    if (exchangeFails) throw vorn::testing::FaultyFileSystem::error(EIO, "exchange");
    return canExchange && FolderOps::local().exchange(a, b);
  }
  void removeFolder(const std::string& path) override { FolderOps::local().removeFolder(path); }
  std::optional<uint64_t> folderId(const std::string& path) override {
    return FolderOps::local().folderId(path);
  }
};

// Failures of the disk while extracting, and of the swap (in one step, or
// either of the two renames): the staging folder goes, the data folder is
// as it was, no marker is left.
TEST_F(RestoreRefusalTest, WriteFailureMidExtractAndFailedSwapKeepTheOldData) {
  backUp();
  awaitTask(OfflineDB::put("items", "item-2", vorn::Map{{"name", "Tea"}}));
  const std::string staging = BackupService::stagingFolder(root()).toStdString();
  const RestorePaths paths = RestorePaths::beside(dataPath());

  vorn::testing::FaultyFileSystem disk;
  SwapFailing folders;
  int writes = 0;
  disk.fault = [&](std::string_view operation, const std::string&) {
    if (operation == "write" && ++writes == 2)
      throw vorn::testing::FaultyFileSystem::error(ENOSPC, "write");
  };
  BackupEnvironment env = environment();
  env.disk = &disk;
  env.folders = &folders;
  EXPECT_NE(refusedRestore(archive(), env), "");
  EXPECT_EQ(writes, 2);
  EXPECT_FALSE(fs::exists(staging));

  struct Case {
    const char* what;
    bool exchangeFails;
    bool canExchange;
    std::string failingRenameFrom;
  };
  const Case cases[] = {
      {"the swap in one step", true, true, ""},
      {"the rename of the data folder aside", false, false, dataPath()},
      {"the rename of the restored copy into place", false, false, staging},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    folders.exchangeFails = c.exchangeFails;
    folders.canExchange = c.canExchange;
    disk.fault = [&](std::string_view operation, const std::string& from) {
      if (operation == "rename" && from == c.failingRenameFrom)
        throw vorn::testing::FaultyFileSystem::error(EIO, "rename");
    };
    EXPECT_NE(refusedRestore(archive(), env), "");
    EXPECT_FALSE(fs::exists(staging));
    EXPECT_FALSE(fs::exists(BackupService::asideFolder(root()).toStdString()));
    EXPECT_FALSE(fs::exists(paths.marker));
    EXPECT_EQ(awaitTask(OfflineDB::count("items")), 2);  // the change after the backup stays
  }
}

}  // namespace
}  // namespace sorvanta::testing
