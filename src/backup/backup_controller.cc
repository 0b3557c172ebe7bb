#include "backup/backup_controller.h"

#include <QDate>
#include <QDebug>
#include <QPointer>
#include <QTimer>

#include <QCoroTimer>
#include <exception>

#include "app/core/log_name.h"
#include "app/core/ui_text.h"
#include "backup/backup_log.h"
#include "backup/backup_service.h"

namespace sorvanta {
namespace {

const QColor kOrange(0xFF, 0x98, 0x00);
constexpr char16_t kWarningIcon = 0xe002;

}  // namespace

BackupActions BackupActions::of(std::shared_ptr<BackupService> service) {
  BackupActions a;
  a.backup = [service] { return service->createBackup(); };
  a.restore = [service] { return service->restoreFromFile(); };
  a.restart = [service] { service->restartApp(); };
  return a;
}

BackupController::BackupController(BackupActions actions, PageFeedback feedback, Options options,
                                   QObject* parent)
    : Controller(parent),
      actions_(std::move(actions)),
      feedback_(std::move(feedback)),
      options_(std::move(options)) {}

BackupController::~BackupController() = default;

QString BackupController::backupFileName() const {
  return BackupService::backupFileName(QDate::currentDate());
}

void BackupController::setBackingUp(bool on) {
  if (backingUp_ == on) return;
  backingUp_ = on;
  emit isBackingUpChanged();
}

void BackupController::setRestoring(bool on) {
  if (restoring_ == on) return;
  restoring_ = on;
  emit isRestoringChanged();
}

void BackupController::backup() { runBackup(); }

void BackupController::confirmRestore() { runConfirmedRestore(); }

QCoro::Task<void> BackupController::runBackup() {
  if (backingUp_) co_return;
  QPointer<BackupController> self(this);
  setBackingUp(true);
  std::optional<QString> written;
  bool failed = false;
  try {
    written = co_await actions_.backup();
  } catch (const std::exception& e) {
    qCWarning(lcBackup).noquote() << operationName(staticMetaObject, "backup")
                                  << "-> error:" << e.what();
    failed = true;
  }
  if (!self || stopped_) co_return;
  if (failed)
    feedback_.notify(SnackType::error, uiText(QStringLiteral("settings.backup.error")));
  else if (written)
    feedback_.notify(SnackType::success, uiText(QStringLiteral("settings.backup.success")));
  setBackingUp(false);
}

QCoro::Task<void> BackupController::runConfirmedRestore() {
  if (restoring_) co_return;
  QPointer<BackupController> self(this);
  ConfirmRequest question{uiText(QStringLiteral("settings.restore")),
                          uiText(QStringLiteral("settings.restore_confirm")),
                          uiText(QStringLiteral("common.confirm")), QString(QChar(kWarningIcon)),
                          kOrange};
  const std::optional<bool> answer = co_await options_.confirm(std::move(question));
  if (!self || stopped_ || answer != true) co_return;
  co_await restore();
}

QCoro::Task<void> BackupController::restore() {
  if (restoring_) co_return;
  QPointer<BackupController> self(this);
  setRestoring(true);
  bool restored = false;
  QString errorKey;
  try {
    restored = co_await actions_.restore();
  } catch (const std::exception& e) {
    qCWarning(lcBackup).noquote() << operationName(staticMetaObject, "restore")
                                  << "-> error:" << e.what();
    errorKey = QString::fromUtf8(e.what()).contains(QStringLiteral("Invalid backup file"))
                   ? QStringLiteral("settings.restore.invalid_file")
                   : QStringLiteral("settings.restore.error");
  }
  if (!self || stopped_) co_return;
  if (!errorKey.isEmpty()) {
    feedback_.notify(SnackType::error, uiText(errorKey));
  } else if (restored) {
    feedback_.notify(SnackType::success, uiText(QStringLiteral("settings.restore.success")));
    QTimer wait;
    wait.setSingleShot(true);
    wait.start(options_.restartDelayMs);
    co_await wait;
    if (!self) co_return;
    try {
      actions_.restart();
      co_return;  // the process is ending; the button stays busy
    } catch (const std::exception& e) {
      qCWarning(lcBackup).noquote()
          << operationName(staticMetaObject, "restartApp") << "-> error:" << e.what();
      feedback_.notify(SnackType::error, uiText(QStringLiteral("settings.restore.error")));
    }
  }
  setRestoring(false);
}

}  // namespace sorvanta
