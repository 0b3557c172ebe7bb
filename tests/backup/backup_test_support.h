// The fixture of the backup tests: a temporary Documents folder with an
// opened data folder holding a few records and a picture, and a
// BackupService whose dialogs answer with fixed paths.
#ifndef SORVANTA_TESTS_BACKUP_BACKUP_TEST_SUPPORT_H_
#define SORVANTA_TESTS_BACKUP_BACKUP_TEST_SUPPORT_H_

#include <QDateTime>
#include <QTemporaryDir>
#include <QtGlobal>
#include <unistd.h>

#include <optional>
#include <string>

#include "backup/archive_builder.h"
#include "backup/backup_service.h"
#include "data/box_gate.h"
#include "data/offline_db.h"
#include "data/temp_data_folder.h"
#include "store/vorn.h"

namespace sorvanta::testing {

// Puts the temporary folders made while it lives in memory (/dev/shm)
// when it can: a restore syncs every file it writes. A fixture that lists
// it as its first base makes its folders there.
class TempInMemory {
 protected:
  TempInMemory() : before_(qgetenv("TMPDIR")) {
    if (::access("/dev/shm", W_OK) == 0) qputenv("TMPDIR", "/dev/shm");
  }
  ~TempInMemory() {
    if (before_.isNull()) {
      qunsetenv("TMPDIR");
    } else {
      qputenv("TMPDIR", before_);
    }
  }

 private:
  QByteArray before_;
};

class BackupFixture : public TempDataFolder {
 protected:
  void SetUp() override {
    TempDataFolder::SetUp();
    ASSERT_TRUE(elsewhere_.isValid());
    awaitTask(OfflineDB::init());
    awaitTask(OfflineDB::put("items", "item-1", vorn::Map{{"name", "Coffee"}, {"price", 4.5}}));
    awaitTask(OfflineDB::put("sales", "sale-1", vorn::Map{{"total", 9.0}}));
    writeFile(root().toStdString() + "/images/products/p1/photo.png", std::string("\x89PNG\0x", 6));
  }
  void TearDown() override {
    if (BoxGate::isClosed()) BoxGate::reopen();
    TempDataFolder::TearDown();
  }

  // Dialogs answer with savePath_ / openPath_ (none: cancelled); time is fixed.
  BackupEnvironment environment() {
    BackupEnvironment e;
    e.saveDialog = [this](QString, QString proposed) -> QCoro::Task<std::optional<QString>> {
      proposedName_ = proposed;
      co_return std::optional<QString>(savePath_);  // a copy: gcc 12 moves a member named here
    };
    e.openDialog = [this](QString) -> QCoro::Task<std::optional<QString>> {
      co_return std::optional<QString>(openPath_);
    };
    e.closeBoxes = [] { BoxGate::close(); };
    e.reopenBoxes = [] { BoxGate::reopen(); };
    e.dataFolder = [this] { return root(); };
    e.now = [] { return QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3, 42)); };
    e.freeSpace = [](const QString&) { return uint64_t{1} << 40; };
    return e;
  }

  std::string dataPath() const { return root().toStdString(); }
  std::string backupPath() const { return elsewhere_.filePath("shop.backup").toStdString(); }

  // Backs up the data folder as it is to backupPath().
  void backUp() {
    savePath_ = QString::fromStdString(backupPath());
    BackupService service(environment());
    ASSERT_EQ(awaitTask(service.createBackup()), savePath_);
  }

  static bool allBoxesOpen() {
    for (const std::string& name : OfflineDB::boxNames())
      if (!vorn::Vorn::instance().isOpen(name)) return false;
    return !BoxGate::isClosed();
  }

  QTemporaryDir elsewhere_;
  std::optional<QString> savePath_;
  std::optional<QString> openPath_;
  QString proposedName_;
};

}  // namespace sorvanta::testing

#endif  // SORVANTA_TESTS_BACKUP_BACKUP_TEST_SUPPORT_H_
