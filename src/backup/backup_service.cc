#include "backup/backup_service.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStorageInfo>
#include <QThreadPool>

#include <filesystem>
#include <stdexcept>

#include "app/core/file_dialog_service.h"
#include "app/core/ui_text.h"
#include "app/core/worker.h"
#include "backup/backup_archive.h"
#include "backup/backup_log.h"
#include "backup/restore_swap.h"
#include "data/box_gate.h"
#include "data/storage_service.h"
#include "store/file_system.h"

namespace sorvanta {
namespace {

std::string local(const QString& path) { return QDir::toNativeSeparators(path).toStdString(); }

// Removes a folder with everything in it; a failure is only logged (what
// stays is never read again).
void removeQuietly(vorn::FileSystem& disk, FolderOps& folders, const std::string& path) {
  try {
    removeTree(disk, folders, path);
  } catch (const std::exception& e) {
    qCWarning(lcBackup).noquote() << "BackupService: could not remove" << QString::fromStdString(path)
                                  << "->" << e.what();
  }
}

// The archive work's threads: libzip draws random temporary names through
// OpenSSL, whose per-thread state is freed when the thread ends; these
// threads end as soon as they are idle.
QThreadPool* archiveThreads() {
  static QThreadPool* pool = [] {
    auto* p = new QThreadPool;
    p->setExpiryTimeout(0);
    p->setMaxThreadCount(1);
    return p;
  }();
  return pool;
}

QCoro::Task<std::optional<QString>> askFile(FileDialogRequest request) {
  return FileDialogService::instance().ask(std::move(request));
}

}  // namespace

Restarter Restarter::app(std::function<void()> stopLanServer,
                         std::function<void()> startLanServer) {
  Restarter r;
  r.stopLanServer = std::move(stopLanServer);
  r.startLanServer = std::move(startLanServer);
  r.startProgram = [] {
    return QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
  };
  r.exit = [](int code) { QCoreApplication::exit(code); };
  return r;
}

BackupEnvironment BackupEnvironment::app(Restarter restarter) {
  BackupEnvironment e;
  e.saveDialog = [](QString title, QString proposedName) {
    return askFile({true, std::move(title), QStringLiteral("backup"), std::move(proposedName)});
  };
  e.openDialog = [](QString title) {
    return askFile({false, std::move(title), QStringLiteral("backup"), {}});
  };
  e.closeBoxes = [] { BoxGate::close(); };
  e.reopenBoxes = [] { BoxGate::reopen(); };
  e.dataFolder = [] { return StorageService::rootDir(); };
  e.now = [] { return QDateTime::currentDateTime(); };
  e.freeSpace = [](const QString& folder) {
    return static_cast<uint64_t>(std::max<qint64>(0, QStorageInfo(folder).bytesAvailable()));
  };
  e.restarter = std::move(restarter);
  return e;
}

BackupService::BackupService(BackupEnvironment environment) : env_(std::move(environment)) {
  if (!env_.writeArchive) {
    env_.writeArchive = [limits = env_.limits](const std::string& archivePath,
                                               const std::string& documents,
                                               const std::string& folderName,
                                               const std::string& manifest) {
      writeBackupArchive(archivePath, documents, folderName, manifest, limits);
    };
  }
  if (!env_.disk) env_.disk = &vorn::FileSystem::local();
  if (!env_.folders) env_.folders = &FolderOps::local();
}

QString BackupService::backupFileName(const QDate& date) {
  return QStringLiteral("Sorvanta_") + date.toString(QStringLiteral("yyyy-MM-dd")) +
         QStringLiteral(".backup");
}

QString BackupService::backedUpAt(const QDateTime& time) {
  return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QString BackupService::stagingFolder(const QString& dataFolder) {
  return dataFolder + QStringLiteral(".restoring");
}

QString BackupService::asideFolder(const QString& dataFolder) {
  return dataFolder + QStringLiteral(".replaced");
}

QCoro::Task<std::optional<QString>> BackupService::createBackup() {
  const std::optional<QString> path = co_await env_.saveDialog(
      uiText(QStringLiteral("settings.save_backup")), backupFileName(env_.now().date()));
  if (!path || path->isEmpty()) co_return std::nullopt;

  const QFileInfo data(env_.dataFolder());
  const std::string target = local(*path);
  const std::string documents = local(data.absolutePath());
  const std::string folder = data.fileName().toStdString();
  std::exception_ptr failure;
  try {
    env_.closeBoxes();
    const std::string manifest = backupManifest(backedUpAt(env_.now()).toStdString());
    // gcc 12 destroys a lambda written inside a co_await twice: the task is
    // made first.
    QCoro::Task<> copying =
        onWorker(archiveThreads(), [write = env_.writeArchive, target, documents, folder,
                                    manifest] { write(target, documents, folder, manifest); });
    co_await std::move(copying);
  } catch (...) {
    failure = std::current_exception();
  }
  env_.reopenBoxes();
  if (failure) std::rethrow_exception(failure);
  co_return path;
}

QCoro::Task<bool> BackupService::restoreFromFile() {
  const std::optional<QString> path =
      co_await env_.openDialog(uiText(QStringLiteral("settings.select_file")));
  if (!path || path->isEmpty()) co_return false;

  const QString dataFolder = env_.dataFolder();
  const RestorePaths paths = RestorePaths::beside(local(dataFolder));
  const std::string folderName = QFileInfo(dataFolder).fileName().toStdString();
  const uint64_t freeBytes = env_.freeSpace(QFileInfo(dataFolder).absolutePath());

  // Checked and extracted while every box stays open: a refused or broken
  // archive never reaches the data folder.
  std::exception_ptr failure;
  try {
    QCoro::Task<> extracting =
        onWorker(archiveThreads(), [source = local(*path), folderName, limits = env_.limits,
                                    disk = env_.disk, folders = env_.folders, paths, freeBytes] {
          BackupReader reader(source, folderName, limits);
          removeTree(*disk, *folders, paths.staging);
          reader.extract(paths.staging, *disk, freeBytes);
        });
    co_await std::move(extracting);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    removeQuietly(*env_.disk, *env_.folders, paths.staging);
    std::rethrow_exception(failure);
  }

  // From the swap on, the data folder is the old one or the restored one
  // whenever the process stops; see restore_swap.h.
  bool placed = false;
  std::string leftOver;
  try {
    env_.closeBoxes();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    removeQuietly(*env_.disk, *env_.folders, paths.staging);
    env_.reopenBoxes();
    std::rethrow_exception(failure);
  }
  try {
    QCoro::Task<> swapping =
        onWorker(archiveThreads(), [disk = env_.disk, folders = env_.folders, paths, &leftOver] {
          swapIntoPlace(*disk, *folders, paths, &leftOver);
        });
    co_await std::move(swapping);
    placed = true;
  } catch (const RestoreNotPlaced&) {
    failure = std::current_exception();
  } catch (...) {
    // Neither in place nor surely back: the boxes stay closed, and the
    // next start finishes or undoes the restore.
    qCWarning(lcBackup).noquote() << "BackupService: the restore is settled at the next start";
    throw;
  }
  if (!placed) {
    removeQuietly(*env_.disk, *env_.folders, paths.staging);
    env_.reopenBoxes();
    std::rethrow_exception(failure);
  }
  if (!leftOver.empty()) qCWarning(lcBackup).noquote() << "BackupService:" << QString::fromStdString(leftOver);
  co_return true;
}

void BackupService::restartApp() {
  Restarter& r = env_.restarter;
  if (r.stopLanServer) r.stopLanServer();
  if (!r.startProgram()) {
    env_.reopenBoxes();
    if (r.startLanServer) r.startLanServer();
    throw std::runtime_error("Could not start the application again.");
  }
  r.exit(0);
}

}  // namespace sorvanta
