// Putting a restored copy of the data folder in place of the data folder so
// that, whenever the process stops (a kill, a power cut), the next start
// finds either the old data or the restored data, whole, under the data
// folder's name.
//
// The folders of a restore lie beside the data folder ".../Sorvanta":
//   "Sorvanta.restoring"  the restored copy while it is extracted;
//   "Sorvanta.replaced"   the old data, between the two renames where the
//                         file system cannot swap two folders in one step
//                         (another free name when that one is taken);
//   "Sorvanta.restore"    the marker: written and made durable before the
//                         swap, it names the restored folder and the old
//                         data folder by their identities (inode numbers),
//                         and the folder the old data goes to. Its presence
//                         means the restore is committed: a start that
//                         finds it finishes the restore.
//
// The swap exchanges the two folders in one step (renameat2 with
// RENAME_EXCHANGE) where the file system allows it, otherwise renames the
// data folder aside and the restored folder into its place. Only the old
// data folder, recognised by its identity, is ever deleted, and only once
// the restored folder is in place; a folder that may hold the only copy of
// the shop is never deleted.
//
// Plain C++ over the box store's FileSystem and FolderOps; one thread at a
// time.
#ifndef SORVANTA_BACKUP_RESTORE_SWAP_H_
#define SORVANTA_BACKUP_RESTORE_SWAP_H_

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace vorn {
class FileSystem;
}

namespace sorvanta {

// The folder operations of a restore beyond those of vorn::FileSystem.
// Failures throw std::system_error naming the operation and the path.
class FolderOps {
 public:
  virtual ~FolderOps() = default;

  // The process's real file system.
  static FolderOps& local();

  // Swaps the names of two existing folders in one step. False, with
  // nothing changed, where the file system cannot do that.
  virtual bool exchange(const std::string& a, const std::string& b) = 0;
  // Removes an empty folder.
  virtual void removeFolder(const std::string& path) = 0;
  // The identity of the folder at path (its inode number), none when
  // nothing is there. A rename keeps it.
  virtual std::optional<uint64_t> folderId(const std::string& path) = 0;
};

// The names a restore uses beside the data folder.
struct RestorePaths {
  std::string data;
  std::string staging;  // data + ".restoring"
  std::string aside;    // data + ".replaced"
  std::string marker;   // data + ".restore"

  static RestorePaths beside(const std::string& data);
};

// A restore whose swap failed with every folder as it was before: the old
// data is in place, no marker is left, the restored copy is still under
// its staging name.
class RestoreNotPlaced : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Puts the restored copy at paths.staging (complete and durable; the
// boxes closed) in place of paths.data: writes the marker, swaps, then
// deletes the old data and the marker. Throws RestoreNotPlaced when it
// failed and left the old data in place with no marker. Any other
// exception means the state is one the next start settles (see
// settleRestore): the data folder must not be used until then. When it
// returns, the restored copy is in place; a failure to delete the old data
// or the marker is then only written to `log`, and the next start
// finishes it.
void swapIntoPlace(vorn::FileSystem& disk, FolderOps& folders, const RestorePaths& paths,
                   std::string* log = nullptr);

// Run at every start before the data folder is used. With a marker:
// finishes the restore it names (the restored folder put in place, the
// old data deleted, the marker removed), or, when the restored folder is
// gone, puts the old data back. Without one: a data folder missing while
// "Sorvanta.replaced" exists (the old data left between two renames) gets
// that folder back; nothing is deleted. Gives a line for the log on what
// it did, "" when there was nothing to do. Throws on a failure of the
// file system; what is on disk then stays for the next start.
std::string settleRestore(vorn::FileSystem& disk, FolderOps& folders, const RestorePaths& paths);

// Deletes the folder at path with everything in it, through disk and
// folders, without following links. Nothing there is no failure.
void removeTree(vorn::FileSystem& disk, FolderOps& folders, const std::string& path);

}  // namespace sorvanta

#endif  // SORVANTA_BACKUP_RESTORE_SWAP_H_
