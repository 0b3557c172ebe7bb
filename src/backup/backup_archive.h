// The backup archive: one ZIP file holding "manifest.json" and every file
// of the data folder, written and read as a stream (the archive is never
// whole in memory).
//
// Plain C++ over libzip and the box store's FileSystem, on plain values:
// these functions may run on a worker thread. They touch no box: the
// caller keeps the boxes closed while writeBackupArchive copies.
#ifndef SORVANTA_BACKUP_BACKUP_ARCHIVE_H_
#define SORVANTA_BACKUP_BACKUP_ARCHIVE_H_

#include <cstdint>
#include <stdexcept>
#include <string>

namespace sorvanta {

// The name every backup archive holds at its top level.
inline constexpr const char* kManifestEntry = "manifest.json";

// What a restore accepts of an archive. A backup is written only within
// the same limits, so every backup made can be restored.
struct RestoreLimits {
  // The memory the archive's index takes while a restore checks and reads
  // it (indexBytes): this, not a count, bounds the number of entries.
  uint64_t maxIndexBytes = uint64_t{256} << 20;
  uint64_t maxEntryBytes = uint64_t{16} << 30;  // one file, uncompressed
  uint64_t maxTotalBytes = uint64_t{64} << 30;  // every file, uncompressed
  // Left free on the disk after the restore.
  uint64_t spareBytes = uint64_t{64} << 20;
};

// The memory kept for each entry while an archive is checked and read
// (the ZIP library's entry and the reader's own), beside the entry's bytes
// in the central directory: at most about 800 bytes in all were measured
// for names of 75 characters, so the limit overstates what is used.
inline constexpr uint64_t kIndexBytesPerEntry = 1024;

// The memory an archive's index takes as the limit counts it: the central
// directory's bytes and kIndexBytesPerEntry for each entry.
inline uint64_t indexBytes(uint64_t entries, uint64_t directoryBytes) {
  return entries * kIndexBytesPerEntry + directoryBytes;
}

// The manifest's bytes: {"appVersion":"v1.0.0","backedUpAt":<backedUpAt>,
// "platform":"windows"}, without spaces. backedUpAt is written as given
// (JSON-escaped).
std::string backupManifest(const std::string& backedUpAt);

// Writes the archive at `archivePath`: first "manifest.json" with
// `manifest`, then one entry per file under `documents`/`folderName`, in
// the order the recursive listing yields them, named by its path relative
// to `documents` with "/" separators ("Sorvanta/database/vorn/items.vorn");
// folders get no entry. Each file is read when the archive is written, in
// chunks. The archive is first written beside the target and renamed over
// it, so a failure leaves a file already at `archivePath` whole; the new
// file is readable by its owner only and made durable, with its folder
// entry, before this returns. Throws std::runtime_error when the data
// folder is missing ("App data directory not found."), when a restore
// within `limits` would refuse the archive (kBackupTooManyFiles,
// kBackupFileTooLarge, kBackupFolderTooLarge; nothing is written then), a
// file cannot be read or the archive cannot be written.
void writeBackupArchive(const std::string& archivePath, const std::string& documents,
                        const std::string& folderName, const std::string& manifest,
                        const RestoreLimits& limits = {});

// Why a backup is not written: a restore would refuse it.
inline constexpr const char* kBackupTooManyFiles =
    "The data folder holds too many files for a backup that can be restored.";
inline constexpr const char* kBackupFileTooLarge =
    "A file of the data folder is too large for a backup that can be restored.";
inline constexpr const char* kBackupFolderTooLarge =
    "The data folder is too large for a backup that can be restored.";

}  // namespace sorvanta

#endif  // SORVANTA_BACKUP_BACKUP_ARCHIVE_H_
