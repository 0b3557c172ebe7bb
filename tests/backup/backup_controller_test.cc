#include "backup/backup_controller.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTimer>

#include <QCoroTimer>

#include <stdexcept>
#include <vector>

#include "app/core/ui_text.h"
#include "data/await_task.h"

namespace sorvanta::testing {
namespace {

struct Said {
  SnackType type;
  QString text;
  bool operator==(const Said&) const = default;
};

// A controller over scripted operations; what it says is collected.
class BackupControllerTest : public ::testing::Test {
 protected:
  BackupControllerTest() { ensureApplication(); }

  std::unique_ptr<BackupController> make() {
    BackupActions actions;
    actions.backup = [this]() -> QCoro::Task<std::optional<QString>> {
      ++backups;
      if (!failure.empty()) throw std::runtime_error(failure);
      co_return std::optional<QString>(written);
    };
    actions.restore = [this]() -> QCoro::Task<bool> {
      ++restores;
      if (!failure.empty()) throw std::runtime_error(failure);
      co_return restored;
    };
    actions.restart = [this] {
      ++restarts;
      if (restartFails) throw std::runtime_error("could not start");
    };
    PageFeedback feedback;
    feedback.notify = [this](SnackType type, const QString& text) { said.push_back({type, text}); };
    BackupController::Options options;
    options.confirm = [this](ConfirmRequest request) -> QCoro::Task<std::optional<bool>> {
      asked.push_back(request);
      co_return std::optional<bool>(answer);
    };
    options.restartDelayMs = 0;
    return std::make_unique<BackupController>(std::move(actions), std::move(feedback), options);
  }

  static Said error(const char* key) { return {SnackType::error, uiText(key)}; }
  static Said success(const char* key) { return {SnackType::success, uiText(key)}; }

  std::optional<QString> written;
  bool restored = false;
  std::string failure;
  bool restartFails = false;
  std::optional<bool> answer = true;
  int backups = 0, restores = 0, restarts = 0;
  std::vector<Said> said;
  std::vector<ConfirmRequest> asked;
};

TEST_F(BackupControllerTest, BackupOutcomes) {
  const struct {
    std::optional<QString> written;
    std::string failure;
    std::vector<Said> expected;
  } cases[] = {
      {QString("/media/usb/Sorvanta_2026-03-05.backup"), "", {success("settings.backup.success")}},
      {std::nullopt, "", {}},  // the save dialog was cancelled
      {std::nullopt, "App data directory not found.", {error("settings.backup.error")}},
  };
  for (const auto& c : cases) {
    written = c.written;
    failure = c.failure;
    said.clear();
    auto controller = make();
    QSignalSpy busy(controller.get(), &BackupController::isBackingUpChanged);
    awaitTask(controller->runBackup());
    EXPECT_EQ(said, c.expected);
    EXPECT_EQ(busy.count(), 2);  // on, then off
    EXPECT_FALSE(controller->isBackingUp());
    EXPECT_FALSE(controller->isRestoring());
  }
}

TEST_F(BackupControllerTest, RestoreOutcomes) {
  const struct {
    bool restored;
    std::string failure;
    bool restartFails;
    std::vector<Said> expected;
    int restarts;
    bool busyAfter;
  } cases[] = {
      {true, "", false, {success("settings.restore.success")}, 1, true},
      {false, "", false, {}, 0, false},  // the open dialog was cancelled
      {false,
       "Invalid backup file — could not read archive.",
       false,
       {error("settings.restore.invalid_file")},
       0,
       false},
      {false,
       "Invalid backup file — manifest.json not found in archive.",
       false,
       {error("settings.restore.invalid_file")},
       0,
       false},
      {false, "Selected file not found.", false, {error("settings.restore.error")}, 0, false},
      {false, "write: No space left on device", false, {error("settings.restore.error")}, 0, false},
      {true,
       "",
       true,
       {success("settings.restore.success"), error("settings.restore.error")},
       1,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failure);
    restored = c.restored;
    failure = c.failure;
    restartFails = c.restartFails;
    said.clear();
    restarts = 0;
    auto controller = make();
    awaitTask(controller->runConfirmedRestore());
    EXPECT_EQ(said, c.expected);
    EXPECT_EQ(restarts, c.restarts);
    // After a restart the process ends: the button stays busy until then.
    EXPECT_EQ(controller->isRestoring(), c.busyAfter);
  }
}

TEST_F(BackupControllerTest, TheConfirmationIsAskedInOrangeAndADeclineOpensNoDialog) {
  for (std::optional<bool> declined : {std::optional<bool>(false), std::optional<bool>()}) {
    answer = declined;
    auto controller = make();
    awaitTask(controller->runConfirmedRestore());
    EXPECT_EQ(restores, 0);
    EXPECT_TRUE(said.empty());
  }
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].title, uiText("settings.restore"));
  EXPECT_EQ(asked[0].message, uiText("settings.restore_confirm"));
  EXPECT_EQ(asked[0].confirmLabel, uiText("common.confirm"));
  EXPECT_EQ(asked[0].icon, QString(QChar(0xe002)));
  EXPECT_EQ(asked[0].color, QColor(0xFF, 0x98, 0x00));
}

TEST_F(BackupControllerTest, APressWhileBusyStartsNothing) {
  // A backup that runs until the test lets it go.
  bool release = false;
  BackupActions held;
  held.backup = [&]() -> QCoro::Task<std::optional<QString>> {
    ++backups;
    while (!release) {
      QTimer tick;
      tick.start(1);
      co_await tick;
    }
    co_return std::nullopt;
  };
  BackupController controller(held, PageFeedback{}, {});
  QCoro::Task<void> running = controller.runBackup();
  EXPECT_TRUE(controller.isBackingUp());
  awaitTask(controller.runBackup());  // a second press
  EXPECT_EQ(backups, 1);
  release = true;
  awaitTask(std::move(running));
  EXPECT_FALSE(controller.isBackingUp());
}

}  // namespace
}  // namespace sorvanta::testing
