// StorageService: the application's data folder and the image files that
// records refer to.
//
// init fixes three folders once per process: the data folder "Sorvanta" in
// the user's Documents folder, its "images" folder and its "database/vorn"
// folder, where the box store keeps its files. An image lies at
//   images/<kind folder>/<owner id>/<new record id>.png
// and a record holds that path relative to the data folder, with "/" as
// separator, so each PC resolves it against its own data folder.
//
// Owner ids become folder names and may come from the network or from a
// restored backup: saveImage, deleteImage and ownerFolder accept only record
// identifiers (24 lower-case hexadecimal digits) and refuse, with
// std::invalid_argument and before touching any file, an id or a stored file
// name that would lead outside the images folder.
//
// The data folder and everything in it are owner-only (0700 folders, 0600
// files): the box files hold the LAN key and the PIN digests. init takes
// group and other permissions away from an existing data folder's tree.
// Every folder it creates is synced in its parent, and an image's file and
// its folder entry are synced before saveImage completes, so a power cut
// takes nothing away that was reported stored.
//
// Everything runs on the event loop thread; the operations that the pages
// await are coroutines that complete at once (file work is synchronous).
#ifndef SORVANTA_DATA_STORAGE_SERVICE_H_
#define SORVANTA_DATA_STORAGE_SERVICE_H_

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>

#include "data/enums.h"

namespace vorn {
class FileSystem;
}

namespace sorvanta {

class StorageService {
 public:
  StorageService() = delete;

  // First finishes or undoes a restore that a stopped process left
  // unfinished (settleRestore, backup/restore_swap.h); when that fails,
  // nothing is fixed or created. Then fixes the three folders, creates
  // those that are missing and makes the data folder's tree owner-only,
  // logging
  // "StorageService.init() -> success" or "StorageService.init() -> error: "
  // and the error. Never fails. A second call in the same process finds the
  // folders set, logs an error and changes nothing.
  static QCoro::Task<> init();

  // The folders; each throws std::logic_error before a successful init.
  static QString rootDir();
  static QString imagesDir();
  static QString databaseDir();

  // The folder of a kind inside the images folder, created (with missing
  // parents) when it does not exist.
  static QString imageDir(StorageDir kind);

  // The folder of one owner's images of a kind (not created). Refuses an
  // owner id that is not a record identifier.
  static QString ownerFolder(StorageDir kind, const QString& ownerId);

  // Writes the PNG bytes as a new file in the owner's folder, synced to
  // disk, then deletes the image under oldPath (a failure of that deletion
  // is ignored). Returns the new file's path relative to the data folder,
  // e.g. "images/products/<owner id>/<file id>.png". A failed write removes
  // the partial file, keeps the old image and passes the error on.
  static QCoro::Task<QString> saveImage(QByteArray bytes, StorageDir kind, QString ownerId,
                                        std::optional<QString> oldPath);

  // Deletes the owner's image whose file name is the last segment of the
  // stored path (split at "/" and "\"); the owner id, not the stored path,
  // decides the folder. False when the path is none or no such file exists.
  // A stored path whose last segment is empty, "." or ".." is refused.
  static QCoro::Task<bool> deleteImage(StorageDir kind, QString ownerId,
                                       std::optional<QString> storedPath);

  // The absolute path of a stored path: a path starting with "/" or with a
  // drive ("C:") is returned unchanged, any other is joined to the data
  // folder. Reads nothing on disk.
  static QString resolvePath(const QString& storedPath);

  // Whether text is a record identifier: 24 lower-case hexadecimal digits.
  static bool isRecordId(const QString& text);

  // Tests: the Documents folder to use instead of the platform's (empty:
  // the platform's), and forgetting the folders so that init runs afresh.
  static void setDocumentsFolder(const QString& path);
  static void resetForTesting();
  // Tests: the file system that folders are created and synced through
  // (null: the real one); it must outlive its use.
  static void setFileSystem(vorn::FileSystem* fileSystem);
};

}  // namespace sorvanta

#endif  // SORVANTA_DATA_STORAGE_SERVICE_H_
