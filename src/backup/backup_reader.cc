#include "backup/backup_reader.h"

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string_view>

#include "backup/backup_archive.h"
#include "store/file_system.h"

namespace sorvanta {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void refuse(const char* text) { throw std::runtime_error(text); }

// What the entry's stored file kind says: a plain file, a folder, or
// something a restore never writes (a link, a device, ...).
enum class Kind { file, folder, other };

Kind entryKind(zip_t* archive, uint64_t index, const std::string& name) {
  const bool folderName = !name.empty() && name.back() == '/';
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) == 0 &&
      system == ZIP_OPSYS_UNIX) {
    const mode_t type = (attributes >> 16) & S_IFMT;
    if (type == S_IFDIR) return folderName ? Kind::folder : Kind::other;
    if (type != 0 && type != S_IFREG) return Kind::other;
  }
  return folderName ? Kind::folder : Kind::file;
}

uint64_t readLittle(const std::string& bytes, size_t at, int width) {
  uint64_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

std::string readSpan(std::ifstream& in, uint64_t offset, uint64_t length) {
  std::string bytes(length, '\0');
  in.seekg(static_cast<std::streamoff>(offset));
  if (!in.read(bytes.data(), static_cast<std::streamsize>(length))) refuse(kBackupUnreadable);
  return bytes;
}

// Where the central directory lies and how many entries it lists, as the
// end records of the archive say; an archive whose end records cannot be
// found as the format places them is refused as unreadable.
struct Directory {
  uint64_t at = 0;
  uint64_t size = 0;
  uint64_t entries = 0;
};

Directory findDirectory(std::ifstream& in, uint64_t size) {
  const uint64_t tailLength = std::min<uint64_t>(size, 22 + 0xFFFF);
  const std::string tail = readSpan(in, size - tailLength, tailLength);
  const size_t end = tail.rfind(std::string("PK\x05\x06", 4));
  if (end == std::string::npos || end + 22 > tail.size()) refuse(kBackupUnreadable);
  Directory d{readLittle(tail, end + 16, 4), readLittle(tail, end + 12, 4),
              readLittle(tail, end + 10, 2)};
  if (d.size == 0xFFFFFFFF || d.at == 0xFFFFFFFF || d.entries == 0xFFFF) {
    if (size - tailLength + end < 20) refuse(kBackupUnreadable);
    const uint64_t locatorAt = size - tailLength + end - 20;
    const std::string locator = readSpan(in, locatorAt, 20);
    if (locator.compare(0, 4, "PK\x06\x07") != 0) refuse(kBackupUnreadable);
    const std::string record = readSpan(in, readLittle(locator, 8, 8), 56);
    if (record.compare(0, 4, "PK\x06\x06") != 0) refuse(kBackupUnreadable);
    d = {readLittle(record, 48, 8), readLittle(record, 40, 8), readLittle(record, 32, 8)};
  }
  if (d.at > size || d.size > size - d.at) refuse(kBackupUnreadable);
  return d;
}

// libzip hands names over with every NUL turned into a blank, so the
// names are looked at again in the central directory's own bytes. Whether
// one holds a NUL.
bool anyNameHoldsNul(std::ifstream& in, const Directory& d) {
  const std::string directory = readSpan(in, d.at, d.size);
  for (size_t at = 0; at + 46 <= directory.size();) {
    if (directory.compare(at, 4, "PK\x01\x02") != 0) refuse(kBackupUnreadable);
    const size_t nameLength = readLittle(directory, at + 28, 2);
    const size_t rest =
        nameLength + readLittle(directory, at + 30, 2) + readLittle(directory, at + 32, 2);
    if (at + 46 + rest > directory.size()) refuse(kBackupUnreadable);
    if (std::string_view(directory).substr(at + 46, nameLength).find('\0') !=
        std::string_view::npos)
      return true;
    at += 46 + rest;
  }
  return false;
}

}  // namespace

bool isSafeEntryName(const std::string& name, const std::string& folderName) {
  if (name.find_first_of(std::string_view("\\:\0", 3)) != std::string::npos) return false;
  std::string_view rest(name);
  if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
  bool first = true;
  while (true) {
    const size_t slash = rest.find('/');
    const std::string_view segment = rest.substr(0, slash);
    if (segment.empty() || segment == "." || segment == "..") return false;
    if (first && segment != folderName) return false;
    first = false;
    if (slash == std::string_view::npos) return true;
    rest.remove_prefix(slash + 1);
  }
}

BackupReader::BackupReader(const std::string& path, std::string folderName, RestoreLimits limits)
    : folderName_(std::move(folderName)), limits_(limits) {
  std::error_code status;
  if (!fs::is_regular_file(path, status)) refuse(kBackupNotFound);
  std::ifstream in(path, std::ios::binary);
  const uint64_t size = fs::file_size(path, status);
  if (!in || status) refuse(kBackupUnreadable);
  // Before libzip reads the index into memory.
  const Directory directory = findDirectory(in, size);
  // A central directory entry takes at least 46 bytes.
  if (directory.entries > directory.size / 46) refuse(kBackupUnreadable);
  if (indexBytes(directory.entries, directory.size) > limits_.maxIndexBytes)
    refuse(kBackupTooManyEntries);
  int code = 0;
  archive_ = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (archive_ == nullptr) refuse(kBackupUnreadable);
  try {
    check();
    if (anyNameHoldsNul(in, directory)) refuse(kBackupUnsafeEntry);
  } catch (...) {
    zip_discard(archive_);
    throw;
  }
}

BackupReader::~BackupReader() {
  if (archive_) zip_discard(archive_);
}

void BackupReader::check() {
  if (zip_name_locate(archive_, kManifestEntry, ZIP_FL_ENC_RAW) < 0) refuse(kBackupNoManifest);
  const zip_int64_t count = zip_get_num_entries(archive_, 0);
  if (count < 0) refuse(kBackupUnreadable);

  const std::string prefix = folderName_ + "/";
  std::set<std::string> names;
  uint64_t stated = 0;
  for (uint64_t index = 0; index < static_cast<uint64_t>(count); ++index) {
    zip_stat_t info;
    if (zip_stat_index(archive_, index, ZIP_FL_ENC_RAW, &info) != 0 ||
        (info.valid & ZIP_STAT_NAME) == 0)
      refuse(kBackupUnreadable);
    const std::string name = info.name;
    if (name == kManifestEntry) continue;
    if (!isSafeEntryName(name, folderName_) || !names.insert(name).second)
      refuse(kBackupUnsafeEntry);
    const Kind kind = entryKind(archive_, index, name);
    if (kind == Kind::other) refuse(kBackupUnsafeEntry);
    if (kind == Kind::folder) continue;
    if (name.size() <= prefix.size()) refuse(kBackupUnsafeEntry);  // "Sorvanta" as a file
    if ((info.valid & ZIP_STAT_ENCRYPTION_METHOD) && info.encryption_method != ZIP_EM_NONE)
      refuse(kBackupUnreadable);
    if (info.valid & ZIP_STAT_SIZE) {
      if (info.size > limits_.maxEntryBytes) refuse(kBackupTooLarge);
      stated += info.size;
      if (stated > limits_.maxTotalBytes) refuse(kBackupTooLarge);
    }
    files_.push_back({index, name.substr(prefix.size())});
  }
}

void BackupReader::extract(const std::string& staging, vorn::FileSystem& disk, uint64_t freeBytes) {
  const uint64_t budget = freeBytes > limits_.spareBytes ? freeBytes - limits_.spareBytes : 0;
  const uint64_t allowed = std::min(budget, limits_.maxTotalBytes);
  disk.createDirectories(staging);
  std::set<std::string> folders{staging};
  uint64_t total = 0;
  std::vector<uint8_t> chunk(256 * 1024);
  for (const FileEntry& entry : files_) {
    const fs::path target = fs::path(staging) / entry.relative;
    const std::string folder = target.parent_path().string();
    if (folders.insert(folder).second) disk.createDirectories(folder);

    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> in(zip_fopen_index(archive_, entry.index, 0),
                                                         &zip_fclose);
    if (!in) refuse(kBackupUnreadable);
    std::unique_ptr<vorn::File> out = disk.create(target.string());
    uint64_t written = 0;
    while (true) {
      const zip_int64_t n = zip_fread(in.get(), chunk.data(), chunk.size());
      if (n < 0) refuse(kBackupUnreadable);
      if (n == 0) break;
      const auto count = static_cast<uint64_t>(n);
      if (written + count > limits_.maxEntryBytes || total + count > limits_.maxTotalBytes)
        refuse(kBackupTooLarge);
      if (total + count > allowed) refuse(kBackupNoSpace);
      size_t done = 0;
      while (done < count)
        done +=
            out->writeAt(chunk.data() + done, count - done, static_cast<int64_t>(written + done));
      written += count;
      total += count;
    }
    out->sync();
  }
  for (const std::string& folder : folders) disk.syncDirectory(folder);
}

}  // namespace sorvanta
