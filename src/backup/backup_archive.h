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
// folder is missing ("App data directory not found."), a file cannot be
// read or the archive cannot be written.
void writeBackupArchive(const std::string& archivePath, const std::string& documents,
                        const std::string& folderName, const std::string& manifest);

}  // namespace sorvanta

#endif  // SORVANTA_BACKUP_BACKUP_ARCHIVE_H_
