// The backup tab through the real window on real boxes in a temporary
// HOME: the owner backs up, changes the data, restores the backup (the
// confirmation, the success message, the restart through a fake
// restarter), and the restarted program finds the backed-up data and not
// the change.
//
// With SORVANTA_SHOTS_DIR set, the journey saves the tab in the light and
// the dark theme at 1366 x 768 and 1024 x 700, and while a restore is
// being confirmed (run under Xvfb with the xcb platform for faithful
// pictures).
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>
#include <algorithm>
#include <memory>

#include "app/app_shell.h"
#include "app/core/confirm_dialog_service.h"
#include "app/core/controller_registry.h"
#include "app/core/file_dialog_service.h"
#include "app/core/notification_center.h"
#include "app/core/ui_text.h"
#include "app/data_wiring.h"
#include "app/journey/journey_app.h"
#include "app/journey/journey_fixtures.h"
#include "app/journey/journey_window.h"
#include "backup/backup_controller.h"
#include "backup/backup_feature.h"
#include "data/box_gate.h"
#include "data/catalog_repositories.h"
#include "data/clock.h"
#include "data/offline_db.h"
#include "data/record_id.h"
#include "settings/settings_controller.h"

namespace sorvanta::backup_journey {
namespace {

constexpr int kWaitMs = 5000;

// One application per process, on a HOME of its own.
class Harness : public testing::JourneyApp {
 public:
  static Harness& get() {
    if (!instance_) instance_ = new Harness;
    return *instance_;
  }
  static void shutdown() {
    if (instance_) instance_->close();
  }

  QStringList& messages() { return messages_; }

 private:
  Harness() : JourneyApp(kWaitMs, /*settleMs=*/450) {
    NotificationCenter& center = NotificationCenter::instance();
    QObject::connect(&center, &NotificationCenter::changed, app(), [this, &center] {
      if (center.showing() && (messages_.isEmpty() || messages_.last() != center.message()))
        messages_.append(center.message());
    });
  }

  static inline Harness* instance_ = nullptr;
  QStringList messages_;
};

const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new testing::ShutdownAfterTests<&Harness::shutdown>);

bool notified(const char* key) {
  return QTest::qWaitFor(
      [&] { return Harness::get().messages().contains(uiText(QString::fromLatin1(key))); },
      kWaitMs);
}

void saveItem(const std::string& storeId, const char* name) {
  Item item;
  item.id = generateId();
  item.storeId = storeId;
  item.name = name;
  item.price = 4.5;
  item.isActive = true;
  item.createdAt = now();
  item.updatedAt = item.createdAt;
  QCoro::waitFor(ItemRepository::save(item));
}

std::vector<std::string> itemNames() {
  std::vector<std::string> names;
  for (const Item& item : QCoro::waitFor(ItemRepository::latest(100))) names.push_back(item.name);
  std::sort(names.begin(), names.end());
  return names;
}

TEST(BackupJourney, BackUpChangeRestoreAndTheBackedUpDataIsBack) {
  Harness& h = Harness::get();
  const testing::StoreAndOwner shop = QCoro::waitFor(testing::saveStoreAndOwner());
  saveItem(shop.store.id, "Coffee");

  // The restart as the tab asks for it; the "new process" is the test,
  // which opens the data again.
  std::vector<std::string> restarts;
  Restarter fake;
  fake.stopLanServer = [&] { restarts.push_back("stop server"); };
  fake.startLanServer = [&] { restarts.push_back("start server"); };
  fake.startProgram = [&] {
    restarts.push_back("start");
    return true;
  };
  fake.exit = [&](int code) { restarts.push_back("exit " + std::to_string(code)); };
  setBackupRestarterForTesting(fake);

  const QString backupFile = QDir(h.home()).filePath("usb/Sorvanta_today.backup");
  QDir().mkpath(QDir(h.home()).filePath("usb"));
  std::vector<FileDialogRequest> asked;
  FileDialogService::instance().setAnswerer([&](const FileDialogRequest& request) {
    asked.push_back(request);
    return std::optional<QString>(backupFile);
  });

  testing::JourneyWindow& w = h.window();
  w.start();
  ASSERT_TRUE(w.waitForRoute("/login"));
  w.window()->resize(1366, 768);
  for (const char* key : {"key_1", "key_2", "key_3", "key_4"}) w.click(key);
  ASSERT_TRUE(w.waitForRoute("/home"));
  w.click(testing::navEntry(w.shell(), "nav.settings").constData());
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.find("settingsPage") != nullptr; }, kWaitMs));
  SettingsController* settings = ControllerRegistry::instance().find<SettingsController>();
  ASSERT_NE(settings, nullptr);
  int backupTab = -1;
  for (int i = 0; i < settings->tabCount(); ++i)
    if (settings->tabs()->value(i, "labelKey") == "settings.backup_restore") backupTab = i;
  ASSERT_GE(backupTab, 0);
  // The tab is selected as its button does: under the offscreen platform
  // (an 800 x 800 screen) the tab bar's last button lies beyond the window.
  settings->selectTab(backupTab);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.find("backupRestoreTab") != nullptr; }, kWaitMs));
  w.shoot("backup_1366");
  w.window()->resize(1024, 700);
  w.shoot("backup_1024");
  w.window()->resize(1366, 768);

  // Back up: the save dialog proposes today's name; the file is written.
  BackupController* controller = ControllerRegistry::instance().find<BackupController>();
  ASSERT_NE(controller, nullptr);
  w.click("backupButton");
  ASSERT_TRUE(notified("settings.backup.success"));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].save);
  EXPECT_EQ(asked[0].extension, "backup");
  EXPECT_EQ(asked[0].proposedName, controller->backupFileName());
  EXPECT_TRUE(QFile::exists(backupFile));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->isBackingUp(); }, kWaitMs));

  // The data changes after the backup.
  saveItem(shop.store.id, "Tea");
  EXPECT_EQ(itemNames(), (std::vector<std::string>{"Coffee", "Tea"}));

  // Restore: the confirmation, the success message, then the restart.
  w.click("restoreButton");
  ASSERT_TRUE(QTest::qWaitFor([] { return ConfirmDialogService::instance().open(); }, kWaitMs));
  EXPECT_EQ(ConfirmDialogService::instance().message(), uiText("settings.restore_confirm"));
  QTest::qWait(300);
  w.shoot("backup_restore_confirm");
  w.click("confirmAccept");
  ASSERT_TRUE(notified("settings.restore.success"));
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_FALSE(asked[1].save);
  EXPECT_TRUE(controller->isRestoring());
  ASSERT_TRUE(QTest::qWaitFor([&] { return restarts.size() == 3; }, 3 * kWaitMs));
  EXPECT_EQ(restarts, (std::vector<std::string>{"stop server", "start", "exit 0"}));

  // The restarted program opens the restored data folder.
  EXPECT_TRUE(BoxGate::isClosed());
  BoxGate::reopen();
  EXPECT_EQ(itemNames(), (std::vector<std::string>{"Coffee"}));

  FileDialogService::instance().setAnswerer({});
  setBackupRestarterForTesting(std::nullopt);
}

}  // namespace
}  // namespace sorvanta::backup_journey
