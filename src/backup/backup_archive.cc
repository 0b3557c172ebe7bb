#include "backup/backup_archive.h"

#include <sys/stat.h>
#include <zip.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "store/file_system.h"

namespace sorvanta {
namespace {

namespace fs = std::filesystem;

// Closes the archive without writing unless release() was called.
class OpenArchive {
 public:
  explicit OpenArchive(zip_t* archive) : archive_(archive) {}
  ~OpenArchive() {
    if (archive_) zip_discard(archive_);
  }
  OpenArchive(const OpenArchive&) = delete;
  OpenArchive& operator=(const OpenArchive&) = delete;
  zip_t* get() const { return archive_; }
  zip_t* release() {
    zip_t* archive = archive_;
    archive_ = nullptr;
    return archive;
  }

 private:
  zip_t* archive_;
};

[[noreturn]] void fail(const std::string& what, zip_t* archive) {
  throw std::runtime_error(what + ": " + zip_strerror(archive));
}

void addEntry(zip_t* archive, const std::string& name, zip_source_t* source) {
  if (source == nullptr) fail("Could not read " + name, archive);
  if (zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
    zip_source_free(source);
    fail("Could not add " + name, archive);
  }
}

// The target exists, owner-only, before libzip writes: libzip gives its
// temporary file, and so the archive, the mode of the file it replaces.
// True when this call created it.
bool prepareTarget(const std::string& path) {
  vorn::FileSystem& disk = vorn::FileSystem::local();
  if (disk.exists(path)) {
    if (::chmod(path.c_str(), S_IRUSR | S_IWUSR) != 0)
      throw std::system_error(errno, std::generic_category(), "chmod " + path);
    return false;
  }
  disk.create(path);
  return true;
}

// The files of the data folder in the order the recursive listing yields
// them, each with its entry name; throws when a restore within `limits`
// would refuse an archive of them and the manifest.
std::vector<std::pair<fs::path, std::string>> filesToBackUp(const fs::path& root,
                                                            const std::string& documents,
                                                            const std::string& manifest,
                                                            const RestoreLimits& limits) {
  // A central directory entry: 46 bytes, the name, and room for the extra
  // fields the writer may add (ZIP64 sizes, times).
  constexpr uint64_t kDirectoryEntryBytes = 46 + 64;
  std::vector<std::pair<fs::path, std::string>> files;
  uint64_t directory = kDirectoryEntryBytes + std::string_view(kManifestEntry).size();
  uint64_t total = manifest.size();
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.is_symlink()) continue;
    std::string name = entry.path().lexically_relative(documents).generic_string();
    const uint64_t size = entry.file_size();
    directory += kDirectoryEntryBytes + name.size();
    total += size;
    if (indexBytes(files.size() + 2, directory) > limits.maxIndexBytes)
      throw std::runtime_error(kBackupTooManyFiles);
    if (size > limits.maxEntryBytes) throw std::runtime_error(kBackupFileTooLarge);
    if (total > limits.maxTotalBytes) throw std::runtime_error(kBackupFolderTooLarge);
    files.emplace_back(entry.path(), std::move(name));
  }
  return files;
}

}  // namespace

std::string backupManifest(const std::string& backedUpAt) {
  // Built by hand: the members' order and the absence of spaces are part of
  // the file format.
  return R"({"appVersion":"v1.0.0","backedUpAt":)" + nlohmann::json(backedUpAt).dump() +
         R"(,"platform":"windows"})";
}

void writeBackupArchive(const std::string& archivePath, const std::string& documents,
                        const std::string& folderName, const std::string& manifest,
                        const RestoreLimits& limits) {
  const fs::path root = fs::path(documents) / folderName;
  std::error_code status;
  if (!fs::is_directory(root, status)) throw std::runtime_error("App data directory not found.");
  const std::vector<std::pair<fs::path, std::string>> files =
      filesToBackUp(root, documents, manifest, limits);

  const bool created = prepareTarget(archivePath);
  try {
    int code = 0;
    OpenArchive archive(zip_open(archivePath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (archive.get() == nullptr) {
      zip_error_t error;
      zip_error_init_with_code(&error, code);
      const std::string message =
          "Could not write " + archivePath + ": " + zip_error_strerror(&error);
      zip_error_fini(&error);
      throw std::runtime_error(message);
    }
    // The manifest's bytes must outlive the archive until it is written.
    addEntry(archive.get(), kManifestEntry,
             zip_source_buffer(archive.get(), manifest.data(), manifest.size(), 0));
    for (const auto& [path, name] : files)
      addEntry(archive.get(), name, zip_source_file(archive.get(), path.c_str(), 0, -1));
    // Every file is read here, in chunks, into the temporary file beside
    // the target that libzip then renames over it.
    if (zip_close(archive.get()) != 0) fail("Could not write " + archivePath, archive.get());
    archive.release();

    vorn::FileSystem& disk = vorn::FileSystem::local();
    disk.open(archivePath)->sync();
    disk.syncDirectory(fs::path(archivePath).parent_path().string());
  } catch (...) {
    if (created) fs::remove(archivePath, status);
    throw;
  }
}

}  // namespace sorvanta
