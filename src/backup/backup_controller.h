// BackupController: the backup tab's two operations. A backup runs
// BackupService::createBackup and says "settings.backup.success" (nothing
// when the save dialog was cancelled, "settings.backup.error" when it
// failed); a restore asks for confirmation first, runs restoreFromFile,
// and after success says "settings.restore.success", waits two seconds
// and restarts the program. A refused file says
// "settings.restore.invalid_file", any other failure
// "settings.restore.error". Each flag is on while its operation runs, and
// a press while it is on starts nothing.
//
// Registered by the main layout for its lifetime. Event loop thread only.
#ifndef SORVANTA_BACKUP_BACKUP_CONTROLLER_H_
#define SORVANTA_BACKUP_BACKUP_CONTROLLER_H_

#include <QtQmlIntegration/qqmlintegration.h>
#include <QString>

#include <QCoroTask>
#include <functional>
#include <memory>
#include <optional>

#include "app/core/confirm_dialog_service.h"
#include "app/core/controller.h"
#include "app/core/page_feedback.h"

namespace sorvanta {

class BackupService;

// What the controller runs; BackupActions::of gives a service's.
struct BackupActions {
  std::function<QCoro::Task<std::optional<QString>>()> backup;
  std::function<QCoro::Task<bool>()> restore;
  std::function<void()> restart;  // throws when the program could not start

  static BackupActions of(std::shared_ptr<BackupService> service);
};

class BackupController : public sorvanta::Controller {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("registered by the main layout")
  Q_PROPERTY(bool isBackingUp READ isBackingUp NOTIFY isBackingUpChanged)
  Q_PROPERTY(bool isRestoring READ isRestoring NOTIFY isRestoringChanged)
  // The name a backup made today is proposed under; read again at reload.
  Q_PROPERTY(QString backupFileName READ backupFileName NOTIFY backupFileNameChanged)

 public:
  struct Options {
    // The question asked before a restore (the application's dialog).
    std::function<QCoro::Task<std::optional<bool>>(ConfirmRequest)> confirm;
    int restartDelayMs = 2000;
  };

  BackupController(BackupActions actions, PageFeedback feedback, Options options,
                   QObject* parent = nullptr);
  ~BackupController() override;

  void onStop() override { stopped_ = true; }

  bool isBackingUp() const { return backingUp_; }
  bool isRestoring() const { return restoring_; }
  QString backupFileName() const;

  // The tab is shown: today's proposed name is read again (it changes at
  // midnight).
  Q_INVOKABLE void reload() { emit backupFileNameChanged(); }
  Q_INVOKABLE void backup();
  Q_INVOKABLE void confirmRestore();

  // The operations themselves, for tests and the invokables.
  QCoro::Task<void> runBackup();
  QCoro::Task<void> runConfirmedRestore();
  QCoro::Task<void> restore();

 signals:
  void isBackingUpChanged();
  void isRestoringChanged();
  void backupFileNameChanged();

 private:
  void setBackingUp(bool on);
  void setRestoring(bool on);

  BackupActions actions_;
  PageFeedback feedback_;
  Options options_;
  bool backingUp_ = false;
  bool restoring_ = false;
  bool stopped_ = false;
};

}  // namespace sorvanta

#endif  // SORVANTA_BACKUP_BACKUP_CONTROLLER_H_
