// TempDataFolder: a test fixture with a temporary Documents folder, the
// storage service pointed at it, the application's boxes, and the
// process-wide box store, LAN configuration and data-layer hooks reset
// around each test.
#ifndef SORVANTA_TESTS_DATA_TEMP_DATA_FOLDER_H_
#define SORVANTA_TESTS_DATA_TEMP_DATA_FOLDER_H_

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include "data/app_boxes.h"
#include "data/await_task.h"
#include "data/offline_db.h"
#include "data/storage_service.h"
#include "lan/lan_service.h"
#include "store/vorn.h"

namespace sorvanta::testing {

// The debug lines written while a LogCapture lives.
class LogCapture {
 public:
  LogCapture() : previous_(qInstallMessageHandler(&LogCapture::collect)) { lines().clear(); }
  ~LogCapture() { qInstallMessageHandler(previous_); }
  static QStringList& lines() {
    static QStringList l;
    return l;
  }

 private:
  static void collect(QtMsgType, const QMessageLogContext&, const QString& m) { lines() << m; }
  QtMessageHandler previous_;
};

class TempDataFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(documents_.isValid());
    ensureApplication();
    useApplicationBoxes();
    reset();
    StorageService::setDocumentsFolder(documents_.path());
  }
  void TearDown() override {
    reset();
    StorageService::setDocumentsFolder({});
  }

  QString root() const { return documents_.path() + "/Sorvanta"; }
  QString databaseDir() const { return root() + "/database/vorn"; }

  QTemporaryDir documents_;

 private:
  static void reset() {
    vorn::Vorn::instance().close();
    vorn::Vorn::instance().init(std::nullopt);
    StorageService::resetForTesting();
    LanService::setConfig(std::nullopt);
    OfflineDB::setRemote(nullptr);
    OfflineDB::setChangeListener({});
  }
};

}  // namespace sorvanta::testing

#endif  // SORVANTA_TESTS_DATA_TEMP_DATA_FOLDER_H_
