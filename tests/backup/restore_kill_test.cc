// Restores stopped at every file-system call they make, and folders left
// by restores that stopped: at the next start the shop opens whole, with
// the data as it was before the restore or as the backup holds it, and
// without the setup wizard.
#include <gtest/gtest.h>

#include <QtGlobal>

#include <filesystem>
#include <iostream>
#include <map>
#include <set>

#include "backup/backup_test_support.h"
#include "backup/killable_disk.h"
#include "data/app_boxes.h"
#include "data/setup_repositories.h"

namespace sorvanta::testing {
namespace {

namespace fs = std::filesystem;

enum class Shop { old, restored, broken };

// The first base comes first: the fixture's folders are made in memory.
class RestoreKillTest : private TempInMemory, public BackupFixture {
 protected:
  void SetUp() override {
    BackupFixture::SetUp();
    awaitTask(StoreRepository::save(Store{.id = "store-1",
                                          .ownerId = "owner-1",
                                          .name = "Corner Shop",
                                          .countryCode = "BR",
                                          .currencyCode = "BRL"}));
    for (int i = 0; i < 28; ++i)
      writeFile(dataPath() + "/images/products/p1/extra" + std::to_string(i) + ".png",
                std::string(100 + i, 'x'));
    backUp();  // the restored shop: Coffee and the pictures of p1
    awaitTask(OfflineDB::put("items", "item-2", vorn::Map{{"name", "Tea"}}));
    writeFile(dataPath() + "/images/products/p2/photo.png", "tea");
    BoxGate::close();
    pristine_ = elsewhere_.filePath("pristine").toStdString();
    fs::copy(dataPath(), pristine_, fs::copy_options::recursive);
    oldImages_ = folderSnapshot(pristine_ + "/images");
    restoredImages_ = oldImages_;
    restoredImages_.erase("products/p2/");
    restoredImages_.erase("products/p2/photo.png");
    paths_ = RestorePaths::beside(dataPath());
  }

  // The Documents folder holds the old data folder again, and nothing else.
  void resetFolders() {
    vorn::Vorn::instance().close();
    for (const auto& entry : fs::directory_iterator(documents_.path().toStdString()))
      fs::remove_all(entry.path());
    fs::copy(pristine_, dataPath(), fs::copy_options::recursive);
  }

  // As a new process does: the engine, the gate and the storage service
  // start afresh, and the data layer opens the data folder.
  static void freshStart() {
    vorn::Vorn::instance().close();
    vorn::Vorn::instance().init(std::nullopt);
    OfflineDB::setBoxNames({});
    BoxGate::reopen();  // a new process starts with the gate open
    useApplicationBoxes();
    StorageService::resetForTesting();
    awaitTask(OfflineDB::init());
  }

  // A restore of the backup with every file-system call made through disk.
  // Once disk is killed nothing more happens, as in a killed process: the
  // boxes are not opened again.
  void restoreWith(KillableDisk& disk) {
    BackupEnvironment env = environment();
    env.disk = &disk;
    env.folders = &disk;
    env.reopenBoxes = [&disk] {
      if (!disk.killed()) BoxGate::reopen();
    };
    openPath_ = QString::fromStdString(backupPath());
    BackupService service(env);
    try {
      awaitTask(service.restoreFromFile());
    } catch (const std::exception&) {
    }
  }

  // What the opened data folder holds: the store record, the sale, every
  // item and every picture, all as before the restore or all as in the
  // backup.
  Shop shopState() const {
    const std::optional<Store> store = awaitTask(StoreRepository::get());
    if (!store || store->name != "Corner Shop") return Shop::broken;
    if (awaitTask(OfflineDB::count("sales")) != 1) return Shop::broken;
    std::set<std::string> names;
    for (const vorn::Map& item : awaitTask(OfflineDB::getAll("items")))
      names.insert(item.find("name") ? item.find("name")->asString() : "?");
    const auto images = folderSnapshot(dataPath() + "/images");
    if (names == std::set<std::string>{"Coffee", "Tea"} && images == oldImages_) return Shop::old;
    if (names == std::set<std::string>{"Coffee"} && images == restoredImages_) return Shop::restored;
    return Shop::broken;
  }

  std::string pristine_;
  std::map<std::string, std::string> oldImages_;
  std::map<std::string, std::string> restoredImages_;
  RestorePaths paths_;
};

// Every call of a restore, in turn, is the one the process dies before;
// with folders swapped in one step and with the two renames where the file
// system cannot. For some kill points that leave the restore committed,
// the start that settles it is killed at each of its calls in turn too.
TEST_F(RestoreKillTest, AKillAtAnyCallLeavesTheOldOrTheRestoredShop) {
  size_t points = 0;
  std::map<Shop, size_t> outcomes;
  for (const bool exchange : {true, false}) {
    SCOPED_TRACE(exchange ? "swapped in one step" : "two renames");
    resetFolders();
    freshStart();
    KillableDisk whole;
    whole.canExchange = exchange;
    restoreWith(whole);
    const uint64_t calls = whole.calls();
    freshStart();
    ASSERT_EQ(shopState(), Shop::restored);

    std::vector<uint64_t> committed;  // kill points that leave the marker
    for (uint64_t killAt = 1; killAt <= calls; ++killAt) {
      resetFolders();
      freshStart();
      KillableDisk disk;
      disk.canExchange = exchange;
      disk.killAt = killAt;
      restoreWith(disk);
      if (fs::exists(paths_.marker)) committed.push_back(killAt);
      freshStart();
      const Shop shop = shopState();
      ASSERT_NE(shop, Shop::broken) << "killed before call " << killAt << " of " << calls;
      ASSERT_FALSE(fs::exists(paths_.marker)) << killAt;
      ++outcomes[shop];
      ++points;
    }
    ASSERT_FALSE(committed.empty());
    std::cout << (exchange ? "swapped in one step" : "two renames") << ": " << calls
              << " calls, kills after the marker " << committed.size() << "\n";

    // The start killed while it settles: the first, a middle and the last
    // committed kill point.
    for (const uint64_t killAt :
         {committed.front(), committed[committed.size() / 2], committed.back()}) {
      for (uint64_t settleKillAt = 1;; ++settleKillAt) {
        resetFolders();
        freshStart();
        KillableDisk disk;
        disk.canExchange = exchange;
        disk.killAt = killAt;
        restoreWith(disk);
        vorn::Vorn::instance().close();
        disk.revive(settleKillAt);
        try {
          settleRestore(disk, disk, paths_);
        } catch (const std::exception&) {
        }
        const bool settled = !disk.killed();
        freshStart();
        const Shop shop = shopState();
        ASSERT_NE(shop, Shop::broken)
            << "restore killed before call " << killAt << ", start before call " << settleKillAt;
        ++outcomes[shop];
        ++points;
        if (settled) break;
      }
    }
  }
  std::cout << "kill points: " << points << " (old data " << outcomes[Shop::old] << ", restored "
            << outcomes[Shop::restored] << ")\n";
  EXPECT_GE(points, 400u);
  EXPECT_GT(outcomes[Shop::old], 0u);
  EXPECT_GT(outcomes[Shop::restored], 0u);
}

// The old swap renamed the data folder to ".replaced" and then the
// restored copy in from ".restoring"; a process stopped between the two
// left no data folder. The next start puts the old data back; the copy
// stays where it is. A later restore leaves a ".replaced" folder it did
// not make alone.
TEST_F(RestoreKillTest, AStrandedPairOfTheOldSwapIsRecoveredAtStart) {
  resetFolders();
  {
    BackupReader reader(backupPath(), "Sorvanta");
    reader.extract(paths_.staging, vorn::FileSystem::local(), uint64_t{1} << 40);
  }
  fs::rename(dataPath(), paths_.aside);
  freshStart();
  EXPECT_EQ(shopState(), Shop::old);
  EXPECT_FALSE(fs::exists(paths_.aside));
  EXPECT_TRUE(fs::exists(fs::path(paths_.staging) / "images/products/p1/photo.png"));

  // Beside a data folder, a ".replaced" folder may be the only copy of a
  // shop (a start of an earlier version made a new data folder over the
  // stranded pair): nothing deletes it.
  fs::copy(pristine_, paths_.aside, fs::copy_options::recursive);
  const auto aside = folderSnapshot(paths_.aside);
  KillableDisk disk;
  disk.canExchange = false;
  restoreWith(disk);
  freshStart();
  EXPECT_EQ(shopState(), Shop::restored);
  EXPECT_EQ(folderSnapshot(paths_.aside), aside);
  EXPECT_FALSE(fs::exists(paths_.aside + "-2"));
  EXPECT_FALSE(fs::exists(paths_.staging));
}

}  // namespace
}  // namespace sorvanta::testing
