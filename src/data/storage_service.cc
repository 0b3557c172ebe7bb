#include "data/storage_service.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "backup/restore_swap.h"
#include "data/record_id.h"
#include "store/file_system.h"

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace sorvanta {
namespace {

struct Folders {
  std::optional<QString> root;
  std::optional<QString> images;
  std::optional<QString> database;
  QString documentsOverride;
  vorn::FileSystem* fileSystem = nullptr;  // null: the real one
};

Folders& folders() {
  static Folders f;
  return f;
}

const QString& setOnce(std::optional<QString>& slot, QString value, const char* name) {
  if (slot) throw std::logic_error(std::string("StorageService.") + name + " is already set");
  slot = std::move(value);
  return *slot;
}

const QString& required(const std::optional<QString>& slot, const char* name) {
  if (!slot) throw std::logic_error(std::string("StorageService.") + name + " is not set");
  return *slot;
}

vorn::FileSystem& fileSystem() {
  return folders().fileSystem != nullptr ? *folders().fileSystem : vorn::FileSystem::local();
}

std::string nativePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Creates the folder and its missing parents, owner-only, each new one
// synced in its parent: a power cut cannot take a folder away with what
// was stored in it.
void makeFolder(const QString& path) {
  try {
    fileSystem().createDirectories(nativePath(path));
  } catch (const std::exception& e) {
    throw std::runtime_error("Cannot create folder " + path.toStdString() + ": " + e.what());
  }
}

// Takes every permission of group and others away from the data folder and
// everything in it, so that a data folder made by an earlier version (0755
// folders, 0644 files) is owner-only too. Links are not followed. Failures
// are logged and passed over.
void restrictToOwner(const QString& root) {
  namespace fs = std::filesystem;
  constexpr fs::perms kOthers = fs::perms::group_all | fs::perms::others_all;
  auto restrict = [&](const fs::path& path, const fs::file_status& status) {
    if (status.type() != fs::file_type::directory && status.type() != fs::file_type::regular) return;
    if ((status.permissions() & kOthers) == fs::perms::none) return;
    std::error_code error;
    fs::permissions(path, kOthers, fs::perm_options::remove, error);
    if (error)
      qDebug().noquote() << "StorageService: cannot make" << QString::fromStdString(path.string())
                         << "owner-only:" << QString::fromStdString(error.message());
  };
  std::error_code error;
  const fs::path top(nativePath(root));
  restrict(top, fs::symlink_status(top, error));
  fs::recursive_directory_iterator it(top, fs::directory_options::skip_permission_denied, error);
  for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    std::error_code gone;  // an entry removed meanwhile is passed over
    restrict(it->path(), it->symlink_status(gone));
  }
  if (error)
    qDebug().noquote() << "StorageService: cannot make the data folder owner-only:"
                       << QString::fromStdString(error.message());
}

QString kindFolderName(StorageDir kind) { return QString::fromLatin1(enumName(kind).data()); }

QString canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

// Whether an existing folder lies inside the images folder, links resolved.
bool insideImages(const QString& existingFolder) {
  const QString images = canonical(StorageService::imagesDir());
  const QString folder = canonical(existingFolder);
  return !images.isEmpty() && !folder.isEmpty() && folder.startsWith(images + '/');
}

void refuse(const QString& why) { throw std::invalid_argument(why.toStdString()); }

// Writes bytes to a new owner-only file at path in folder and syncs them
// and the folder's entry to disk; on failure removes the file.
void writeSynced(const QString& folder, const QString& path, const QByteArray& bytes) {
  QFile file(path);
  bool ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
            file.write(bytes) == bytes.size() && file.flush();
#ifdef Q_OS_WIN
  ok = ok && _commit(file.handle()) == 0;
#else
  ok = ok && ::fsync(file.handle()) == 0;
#endif
  std::string error = file.errorString().toStdString();
  if (ok) {
    try {
      fileSystem().syncDirectory(nativePath(folder));
      return;
    } catch (const std::exception& e) {
      error = e.what();
    }
  }
  file.close();
  QFile::remove(path);
  throw std::runtime_error("Cannot write image " + path.toStdString() + ": " + error);
}

}  // namespace

QCoro::Task<> StorageService::init() {
  try {
    Folders& f = folders();
    const QString documents =
        !f.documentsOverride.isEmpty()
            ? f.documentsOverride
            : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty()) throw std::runtime_error("No Documents folder");
    if (f.root) throw std::logic_error("StorageService.rootDir is already set");
    // Before anything is created: a restore that was interrupted is
    // finished or undone, so the data folder is whole, old or restored.
    const std::string settled = settleRestore(
        fileSystem(), FolderOps::local(), RestorePaths::beside(nativePath(documents + "/Sorvanta")));
    if (!settled.empty())
      qDebug().noquote() << "StorageService.init(): restore:" << QString::fromStdString(settled);
    const QString& root = setOnce(f.root, documents + "/Sorvanta", "rootDir");
    setOnce(f.images, root + "/images", "imagesDir");
    setOnce(f.database, root + "/database/vorn", "databaseDir");
    makeFolder(*f.root);
    makeFolder(*f.database);
    makeFolder(*f.images);
    restrictToOwner(*f.root);
    qDebug().noquote() << "StorageService.init() -> success";
  } catch (const std::exception& e) {
    qDebug().noquote() << "StorageService.init() -> error:" << e.what();
  }
  co_return;
}

QString StorageService::rootDir() { return required(folders().root, "rootDir"); }
QString StorageService::imagesDir() { return required(folders().images, "imagesDir"); }
QString StorageService::databaseDir() { return required(folders().database, "databaseDir"); }

QString StorageService::imageDir(StorageDir kind) {
  const QString dir = imagesDir() + '/' + kindFolderName(kind);
  makeFolder(dir);
  return dir;
}

QString StorageService::ownerFolder(StorageDir kind, const QString& ownerId) {
  if (!isRecordId(ownerId)) refuse("Image owner id is not a record id: " + ownerId);
  return imagesDir() + '/' + kindFolderName(kind) + '/' + ownerId;
}

QCoro::Task<QString> StorageService::saveImage(QByteArray bytes, StorageDir kind, QString ownerId,
                                               std::optional<QString> oldPath) {
  if (!isRecordId(ownerId)) refuse("Image owner id is not a record id: " + ownerId);
  const QString folder = imageDir(kind) + '/' + ownerId;
  makeFolder(folder);
  if (!insideImages(folder)) refuse("Image folder lies outside the images folder: " + folder);
  const QString path = folder + '/' + QString::fromStdString(generateId()) + ".png";
  writeSynced(folder, path, bytes);
  if (oldPath) {
    try {
      co_await deleteImage(kind, ownerId, oldPath);
    } catch (const std::exception&) {
      // The new image is saved; an old one that cannot go stays behind.
    }
  }
  QString relative = path;
  relative.replace('\\', '/');
  QString rootPrefix = rootDir();
  rootPrefix.replace('\\', '/');
  rootPrefix += '/';
  const qsizetype at = relative.indexOf(rootPrefix);
  if (at >= 0) relative.remove(at, rootPrefix.size());
  co_return relative;
}

QCoro::Task<bool> StorageService::deleteImage(StorageDir kind, QString ownerId,
                                              std::optional<QString> storedPath) {
  if (!storedPath) co_return false;
  if (!isRecordId(ownerId)) refuse("Image owner id is not a record id: " + ownerId);
  QString name = *storedPath;
  name.replace('\\', '/');
  name = name.section('/', -1);
  if (name.isEmpty() || name == "." || name == "..")
    refuse("Stored image path names no file: " + *storedPath);
  const QString folder = imageDir(kind) + '/' + ownerId;
  if (!QFileInfo(folder).isDir()) co_return false;
  if (!insideImages(folder)) refuse("Image folder lies outside the images folder: " + folder);
  const QString path = folder + '/' + name;
  if (!QFileInfo::exists(path)) co_return false;
  QFile file(path);
  if (!file.remove())
    throw std::runtime_error("Cannot delete image " + path.toStdString() + ": " +
                             file.errorString().toStdString());
  co_return true;
}

QString StorageService::resolvePath(const QString& storedPath) {
  if (storedPath.startsWith('/')) return storedPath;
  if (storedPath.size() >= 2 && storedPath[1] == ':') return storedPath;
  return rootDir() + '/' + storedPath;
}

bool StorageService::isRecordId(const QString& text) {
  if (text.size() != 24) return false;
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f'))) return false;
  }
  return true;
}

void StorageService::setDocumentsFolder(const QString& path) { folders().documentsOverride = path; }

void StorageService::setFileSystem(vorn::FileSystem* fileSystem) { folders().fileSystem = fileSystem; }

void StorageService::resetForTesting() {
  Folders& f = folders();
  f.root.reset();
  f.images.reset();
  f.database.reset();
}

}  // namespace sorvanta
