#include "backup/restore_swap.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "store/file_system.h"

namespace sorvanta {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void failWith(int code, const std::string& what) {
  throw std::system_error(code, std::generic_category(), what);
}

class LocalFolderOps : public FolderOps {
 public:
  bool exchange(const std::string& a, const std::string& b) override {
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) return true;
    if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP || errno == EOPNOTSUPP) return false;
    failWith(errno, "exchange " + a + " and " + b);
  }
  void removeFolder(const std::string& path) override {
    if (::rmdir(path.c_str()) != 0) failWith(errno, "delete folder " + path);
  }
  std::optional<uint64_t> folderId(const std::string& path) override {
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0) return static_cast<uint64_t>(st.st_ino);
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    failWith(errno, "stat " + path);
  }
};

std::string parentOf(const std::string& path) { return fs::path(path).parent_path().string(); }
std::string nameOf(const std::string& path) { return fs::path(path).filename().string(); }

// What the marker says: the restored folder, the old data folder (0: there
// was none) and the name, beside the data folder, the old data goes to
// when the folders cannot be swapped in one step.
struct Marker {
  uint64_t restored = 0;
  uint64_t replaced = 0;
  std::string asideName;
};

std::string markerText(const Marker& m) {
  return "restored " + std::to_string(m.restored) + "\nreplaced " + std::to_string(m.replaced) +
         "\naside " + m.asideName + "\n";
}

bool readNumber(const std::string& text, uint64_t& out) {
  if (text.empty() || text.size() > 20) return false;
  out = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    out = out * 10 + static_cast<uint64_t>(c - '0');
  }
  return true;
}

// The marker as written by markerText, for a data folder named dataName;
// none for anything else (the aside name must be one of ours).
std::optional<Marker> parseMarker(const std::string& text, const std::string& dataName) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  if (start != text.size() || lines.size() != 3) return std::nullopt;
  Marker m;
  auto field = [&](size_t line, const std::string& key) -> std::optional<std::string> {
    if (lines[line].compare(0, key.size() + 1, key + " ") != 0) return std::nullopt;
    return lines[line].substr(key.size() + 1);
  };
  const auto restored = field(0, "restored");
  const auto replaced = field(1, "replaced");
  const auto aside = field(2, "aside");
  if (!restored || !replaced || !aside || !readNumber(*restored, m.restored) ||
      !readNumber(*replaced, m.replaced) || m.restored == 0)
    return std::nullopt;
  const std::string prefix = dataName + ".replaced";
  if (aside->compare(0, prefix.size(), prefix) != 0 || aside->find('/') != std::string::npos)
    return std::nullopt;
  m.asideName = *aside;
  return m;
}

std::optional<std::string> readSmallFile(vorn::FileSystem& disk, const std::string& path) {
  std::unique_ptr<vorn::File> file = disk.open(path);
  const int64_t size = file->size();
  if (size < 0 || size > 4096) return std::nullopt;
  std::string bytes(static_cast<size_t>(size), '\0');
  const size_t got =
      file->readAt(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size(), 0);
  if (got != bytes.size()) return std::nullopt;
  return bytes;
}

// Written beside the marker, made durable, then renamed over it: a marker
// is whole or absent.
void writeMarker(vorn::FileSystem& disk, const RestorePaths& paths, const Marker& marker) {
  const std::string scratch = paths.marker + ".new";
  if (disk.exists(scratch)) disk.remove(scratch);
  const std::string text = markerText(marker);
  {
    std::unique_ptr<vorn::File> file = disk.create(scratch);
    vorn::writeFullyAt(*file, reinterpret_cast<const uint8_t*>(text.data()), text.size(), 0,
                       scratch);
    file->sync();
  }
  disk.rename(scratch, paths.marker);
  disk.syncDirectory(parentOf(paths.data));
}

// Removes the marker (and a scratch copy) and makes that durable.
void removeMarker(vorn::FileSystem& disk, const RestorePaths& paths) {
  const std::string scratch = paths.marker + ".new";
  if (disk.exists(scratch)) disk.remove(scratch);
  if (disk.exists(paths.marker)) disk.remove(paths.marker);
  disk.syncDirectory(parentOf(paths.data));
}

// Puts `from` in place of paths.data: one exchange where the file system
// can, else the data folder (when there is one) renamed to `aside` first.
void putInPlace(vorn::FileSystem& disk, FolderOps& folders, const std::string& from,
                const std::string& data, const std::string& aside) {
  if (disk.exists(data)) {
    if (folders.exchange(from, data)) return;
    disk.rename(data, aside);
  }
  disk.rename(from, data);
}

// The first name beside the data folder, from "<data>.replaced" on, that
// nothing holds.
std::string freeAsideName(vorn::FileSystem& disk, const RestorePaths& paths) {
  if (!disk.exists(paths.aside)) return nameOf(paths.aside);
  for (int n = 2; n < 1000; ++n) {
    const std::string candidate = paths.aside + "-" + std::to_string(n);
    if (!disk.exists(candidate)) return nameOf(candidate);
  }
  throw RestoreNotPlaced("No free name beside the data folder for its old copy.");
}

// Finishes the restore the marker names; see settleRestore.
std::string settleMarked(vorn::FileSystem& disk, FolderOps& folders, const RestorePaths& paths,
                         const Marker& marker) {
  const std::string parent = parentOf(paths.data);
  const std::string aside = (fs::path(parent) / marker.asideName).string();
  const auto isOld = [&](const std::string& path) {
    return marker.replaced != 0 && folders.folderId(path) == marker.replaced;
  };
  std::string done = "the restore was finished";
  if (folders.folderId(paths.data) != marker.restored) {
    if (folders.folderId(paths.staging) == marker.restored) {
      putInPlace(disk, folders, paths.staging, paths.data, aside);
      done = "the restored data was put in place";
    } else {
      // The restored copy is gone: the old data stays, or comes back.
      if (!disk.exists(paths.data)) {
        for (const std::string& old : {paths.staging, aside}) {
          if (isOld(old)) {
            disk.rename(old, paths.data);
            break;
          }
        }
      }
      disk.syncDirectory(parent);
      removeMarker(disk, paths);
      return "the restored copy was missing; the data folder was kept";
    }
  }
  disk.syncDirectory(parent);
  for (const std::string& old : {paths.staging, aside}) {
    if (isOld(old)) removeTree(disk, folders, old);
  }
  removeMarker(disk, paths);
  return done;
}

}  // namespace

FolderOps& FolderOps::local() {
  static LocalFolderOps ops;
  return ops;
}

RestorePaths RestorePaths::beside(const std::string& data) {
  return {data, data + ".restoring", data + ".replaced", data + ".restore"};
}

void removeTree(vorn::FileSystem& disk, FolderOps& folders, const std::string& path) {
  std::error_code status;
  const fs::file_status top = fs::symlink_status(path, status);
  if (status) {
    if (status == std::errc::no_such_file_or_directory) return;
    failWith(status.value(), "stat " + path);
  }
  if (!fs::is_directory(top)) {
    disk.remove(path);
    return;
  }
  // Listed first, then deleted: files, then folders deepest first.
  std::vector<std::string> files;
  std::vector<std::string> subfolders;
  fs::recursive_directory_iterator it(path, status);
  for (; !status && it != fs::recursive_directory_iterator(); it.increment(status)) {
    std::error_code kind;
    if (it->is_directory(kind) && !it->is_symlink(kind)) {
      subfolders.push_back(it->path().string());
    } else {
      files.push_back(it->path().string());
    }
  }
  if (status) failWith(status.value(), "list " + path);
  for (const std::string& file : files) disk.remove(file);
  for (auto folder = subfolders.rbegin(); folder != subfolders.rend(); ++folder)
    folders.removeFolder(*folder);
  folders.removeFolder(path);
}

std::string settleRestore(vorn::FileSystem& disk, FolderOps& folders, const RestorePaths& paths) {
  const std::string scratch = paths.marker + ".new";
  if (disk.exists(paths.marker)) {
    const std::optional<std::string> text = readSmallFile(disk, paths.marker);
    const std::optional<Marker> marker = text ? parseMarker(*text, nameOf(paths.data)) : std::nullopt;
    if (marker) return settleMarked(disk, folders, paths, *marker);
    // Never written this way: nothing it says is followed. The rules
    // without a marker delete nothing.
    disk.remove(paths.marker);
    disk.syncDirectory(parentOf(paths.data));
  } else if (disk.exists(scratch)) {
    // A marker that was never committed: the restore never began its swap.
    disk.remove(scratch);
  }
  if (!disk.exists(paths.data) && disk.exists(paths.aside)) {
    disk.rename(paths.aside, paths.data);
    disk.syncDirectory(parentOf(paths.data));
    return "the data folder left aside by an unfinished restore was put back";
  }
  return {};
}

void swapIntoPlace(vorn::FileSystem& disk, FolderOps& folders, const RestorePaths& paths,
                   std::string* log) {
  const std::string parent = parentOf(paths.data);
  Marker marker;
  marker.restored = folders.folderId(paths.staging).value_or(0);
  if (marker.restored == 0) throw RestoreNotPlaced("The restored copy is missing.");
  marker.replaced = folders.folderId(paths.data).value_or(0);
  marker.asideName = freeAsideName(disk, paths);
  const std::string aside = (fs::path(parent) / marker.asideName).string();

  // Leaves the old data in place with no marker and throws RestoreNotPlaced,
  // when that can be done; otherwise the caller's failure passes on.
  const auto backOut = [&](const std::exception& failure) {
    try {
      if (marker.replaced != 0 && !disk.exists(paths.data) &&
          folders.folderId(aside) == marker.replaced)
        disk.rename(aside, paths.data);
      if (folders.folderId(paths.data).value_or(0) == marker.replaced &&
          folders.folderId(paths.staging) == marker.restored) {
        removeMarker(disk, paths);
      } else {
        return;
      }
    } catch (const std::exception&) {
      return;
    }
    throw RestoreNotPlaced(failure.what());
  };

  try {
    writeMarker(disk, paths, marker);
    putInPlace(disk, folders, paths.staging, paths.data, aside);
  } catch (const std::exception& e) {
    backOut(e);
    throw;
  }
  // In place; what is left is deleting the old data and the marker.
  try {
    settleMarked(disk, folders, paths, marker);
  } catch (const std::exception& e) {
    if (log) *log = std::string("the old data or the marker stays until the next start: ") + e.what();
  }
}

}  // namespace sorvanta
