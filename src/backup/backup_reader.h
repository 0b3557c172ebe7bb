// BackupReader: opens a backup archive, refuses a hostile one, and
// extracts it into a staging folder.
//
// Nothing the archive claims is trusted. Before a byte is written, every
// entry is checked: its name must lie under the data folder's name
// ("Sorvanta/...") with "/" between non-empty segments, none of them "."
// or "..", and hold no "\", ":" or NUL; it must be a plain file or a
// folder (links and other kinds are refused); the archive's index must
// fit the memory the limits give it. While extracting, the bytes are counted as they come,
// in chunks, against the per-entry and total limits and the disk's free
// space, whatever sizes the archive states.
//
// Plain C++ over libzip; runs on any one thread at a time (a worker).
#ifndef SORVANTA_BACKUP_BACKUP_READER_H_
#define SORVANTA_BACKUP_BACKUP_READER_H_

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "backup/backup_archive.h"

struct zip;

namespace vorn {
class FileSystem;
}

namespace sorvanta {

// The error texts of a refused archive all begin with "Invalid backup file"
// (the backup tab shows "settings.restore.invalid_file" for them).
inline constexpr const char* kBackupNotFound = "Selected file not found.";
inline constexpr const char* kBackupUnreadable = "Invalid backup file — could not read archive.";
inline constexpr const char* kBackupNoManifest =
    "Invalid backup file — manifest.json not found in archive.";
inline constexpr const char* kBackupUnsafeEntry = "Invalid backup file — unsafe entry in archive.";
inline constexpr const char* kBackupTooManyEntries = "Invalid backup file — too many entries.";
inline constexpr const char* kBackupTooLarge = "Invalid backup file — archive too large.";
inline constexpr const char* kBackupNoSpace = "Not enough free disk space to restore the backup.";

class BackupReader {
 public:
  // Opens and checks the archive at path, for a data folder named
  // folderName. Throws std::runtime_error with kBackupNotFound, then
  // kBackupUnreadable or kBackupTooManyEntries (an index beyond
  // maxIndexBytes, found from the central directory's size and count before
  // the index is read), then kBackupNoManifest, then kBackupUnsafeEntry or
  // kBackupTooLarge (the stated sizes already beyond a limit).
  BackupReader(const std::string& path, std::string folderName, RestoreLimits limits = {});
  ~BackupReader();
  BackupReader(const BackupReader&) = delete;
  BackupReader& operator=(const BackupReader&) = delete;

  // The number of file entries that extract() writes.
  size_t fileCount() const { return files_.size(); }

  // Writes every file entry under `staging` (a new folder, created here
  // with its missing parents), the data folder's name taken off each name,
  // each file made durable and every folder's entries synced. freeBytes is
  // the disk's free space: the bytes written stop short of it by
  // spareBytes. Throws kBackupTooLarge or kBackupNoSpace when a limit is
  // passed, kBackupUnreadable for a damaged entry, and the file system's
  // error for a failed write; what was written stays for the caller to
  // remove.
  void extract(const std::string& staging, vorn::FileSystem& disk, uint64_t freeBytes);

 private:
  struct FileEntry {
    uint64_t index;
    std::string relative;  // the name without "<folder>/"
  };
  void check();

  zip* archive_ = nullptr;
  std::string folderName_;
  RestoreLimits limits_;
  std::vector<FileEntry> files_;
};

// Whether name (as an archive stores it, "/" separated) is one a restore
// may write: under "<folderName>/", every segment non-empty, not "." or
// "..", without "\", ":" or NUL. A trailing "/" marks a folder and is
// allowed.
bool isSafeEntryName(const std::string& name, const std::string& folderName);

}  // namespace sorvanta

#endif  // SORVANTA_BACKUP_BACKUP_READER_H_
