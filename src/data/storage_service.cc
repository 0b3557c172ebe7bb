#include "data/storage_service.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <stdexcept>

#include "data/record_id.h"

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

void makeFolder(const QString& path) {
  if (!QDir(path).exists() && !QDir().mkpath(path))
    throw std::runtime_error("Cannot create folder " + path.toStdString());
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

// Writes bytes to path and syncs them to disk; on failure removes the file.
void writeSynced(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  bool ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
            file.write(bytes) == bytes.size() && file.flush();
#ifdef Q_OS_WIN
  ok = ok && _commit(file.handle()) == 0;
#else
  ok = ok && ::fsync(file.handle()) == 0;
#endif
  if (ok) return;
  const std::string error = file.errorString().toStdString();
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
    const QString& root = setOnce(f.root, documents + "/Sorvanta", "rootDir");
    setOnce(f.images, root + "/images", "imagesDir");
    setOnce(f.database, root + "/database/vorn", "databaseDir");
    makeFolder(*f.root);
    makeFolder(*f.database);
    makeFolder(*f.images);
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
  writeSynced(path, bytes);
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

void StorageService::resetForTesting() {
  Folders& f = folders();
  f.root.reset();
  f.images.reset();
  f.database.reset();
}

}  // namespace sorvanta
