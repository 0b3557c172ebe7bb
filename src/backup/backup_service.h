// BackupService: the whole data folder to one ".backup" file, and back.
//
// A backup asks for the file first, then closes the boxes only while the
// data folder's files are copied into the archive (on a worker), and
// reopens them whatever happened. A restore checks and extracts the whole
// archive into a staging folder beside the data folder while the boxes are
// still open; only a complete, durable copy is swapped in: the boxes are
// closed and the copy put in place of the data folder (restore_swap.h), so
// that whenever the process stops the data folder is the old data or the
// restored data. A failure before the copy is in place removes the staging
// folder, leaves the data folder as it was and reopens the boxes. After a
// successful restore the boxes stay closed until restartApp.
//
// While the boxes are closed the data layer refuses every operation at once
// and the LAN server answers 503 (data/box_gate.h).
//
// Holds no state of its own; the event loop thread only (the archive work
// runs on a worker over plain values).
#ifndef SORVANTA_BACKUP_BACKUP_SERVICE_H_
#define SORVANTA_BACKUP_BACKUP_SERVICE_H_

#include <QDate>
#include <QDateTime>
#include <QString>

#include <QCoroTask>
#include <functional>
#include <optional>
#include <string>

#include "backup/backup_reader.h"
#include "backup/restore_swap.h"

namespace vorn {
class FileSystem;
}

namespace sorvanta {

// Starts the program again: stops the LAN server, starts the executable as
// a new detached process and ends this one.
struct Restarter {
  std::function<void()> stopLanServer;
  std::function<void()> startLanServer;  // again, after a failed start
  // Starts the program; false when it could not be started.
  std::function<bool()> startProgram;
  std::function<void(int code)> exit;

  // The application's: QProcess::startDetached of the running executable
  // and QCoreApplication::exit; the LAN server hooks are given by the root.
  static Restarter app(std::function<void()> stopLanServer, std::function<void()> startLanServer);
};

// What the service works with; app() gives the application's.
struct BackupEnvironment {
  // The save and open dialogs (extension "backup"): the chosen path, or
  // none when cancelled.
  std::function<QCoro::Task<std::optional<QString>>(QString title, QString proposedName)>
      saveDialog;
  std::function<QCoro::Task<std::optional<QString>>(QString title)> openDialog;
  // Close every box and shut the data layer (may throw; the gate is then
  // shut all the same), and open them again (never throws).
  std::function<void()> closeBoxes;
  std::function<void()> reopenBoxes;
  // The data folder (".../Sorvanta"); its parent is the documents folder.
  std::function<QString()> dataFolder;
  std::function<QDateTime()> now;
  // The free bytes of the disk holding a folder.
  std::function<uint64_t(const QString& folder)> freeSpace;
  vorn::FileSystem* disk = nullptr;  // null: the real one
  FolderOps* folders = nullptr;      // null: the real ones
  // What a restore accepts; a backup beyond them is not written.
  RestoreLimits limits;
  // Writes the archive (writeBackupArchive within `limits`), on a worker
  // thread.
  std::function<void(const std::string& archivePath, const std::string& documents,
                     const std::string& folderName, const std::string& manifest)>
      writeArchive;
  Restarter restarter;

  static BackupEnvironment app(Restarter restarter);
};

class BackupService {
 public:
  explicit BackupService(BackupEnvironment environment);

  // "Sorvanta_2026-03-05.backup" for that day.
  static QString backupFileName(const QDate& date);
  // The "backedUpAt" text: local time to the millisecond, then the
  // microseconds' three digits when they are not zero (QDateTime carries
  // none, so never).
  static QString backedUpAt(const QDateTime& time);

  // The path written, or none when the save dialog was cancelled (nothing
  // written, nothing closed). Throws after reopening the boxes.
  QCoro::Task<std::optional<QString>> createBackup();
  // true when the data folder was replaced (boxes left closed); false when
  // the open dialog was cancelled. Throws when the file is refused or the
  // restore failed, the data folder then as it was and the boxes open;
  // except when the swap failed with neither folder surely in place: the
  // boxes then stay closed and the next start settles the restore.
  QCoro::Task<bool> restoreFromFile();
  // Stops the LAN server, starts the program again and ends this one. When
  // the start fails: reopens the boxes, starts the LAN server again and
  // throws.
  void restartApp();

  // The folders a restore uses beside the data folder.
  static QString stagingFolder(const QString& dataFolder);
  static QString asideFolder(const QString& dataFolder);

 private:
  BackupEnvironment env_;
};

}  // namespace sorvanta

#endif  // SORVANTA_BACKUP_BACKUP_SERVICE_H_
