#include "store/file_system.h"

#include <cerrno>
#include <system_error>
#include <vector>

namespace vorn {
namespace {

// The folder that holds path: "" for a bare name, "/" at the root.
std::string parentOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return {};
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

void writeFullyAt(File& file, const uint8_t* data, size_t n, int64_t offset, const std::string& path) {
  size_t done = 0;
  while (done < n) {
    const size_t written = file.writeAt(data + done, n - done, offset + static_cast<int64_t>(done));
    if (written == 0) {
      throw std::system_error(EIO, std::generic_category(), "write " + path + " (no progress)");
    }
    done += written;
  }
}

void FileSystem::createDirectories(const std::string& path) {
  std::string target = path;
  while (target.size() > 1 && target.back() == '/') target.pop_back();
  std::vector<std::string> missing;  // deepest first
  for (std::string p = target; !p.empty() && p != "/" && !exists(p); p = parentOf(p))
    missing.push_back(p);
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    try {
      makeDirectory(*it);
    } catch (const std::system_error& e) {
      if (e.code() != std::errc::file_exists) throw;
    }
    // The new folder's name lives in its parent's entries.
    syncDirectory(parentOf(*it));
  }
}

}  // namespace vorn
