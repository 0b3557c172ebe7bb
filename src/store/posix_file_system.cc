// The real file system: POSIX calls, every descriptor close-on-exec so that
// a process started from the application never inherits a box lock. Files
// are created 0600 and folders 0700.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "store/file_system.h"
#include "store/mapping_guard.h"

namespace vorn {
namespace {

// Owner only: box files hold the shop's records and secrets.
constexpr mode_t kFileMode = 0600;
constexpr mode_t kFolderMode = 0700;

[[noreturn]] void fail(int error, const char* operation, const std::string& path) {
  throw std::system_error(error, std::generic_category(), std::string(operation) + " " + path);
}

class PosixMapping : public FileMapping {
 public:
  PosixMapping(const uint8_t* data, size_t size)
      : data_(data), size_(size), slot_(MappingGuard::registerMapping(data, size)) {}
  ~PosixMapping() override {
    MappingGuard::unregisterMapping(slot_);
    if (data_ != nullptr) ::munmap(const_cast<uint8_t*>(data_), size_);
  }
  const uint8_t* data() const override { return data_; }
  size_t size() const override { return size_; }
  uint64_t faults() const override { return MappingGuard::faultsIn(slot_); }
  void revokeAccess() override {
    if (data_ != nullptr) ::mprotect(const_cast<uint8_t*>(data_), size_, PROT_NONE);
  }
  void release(size_t offset, size_t length) override {
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    const size_t end = std::min(size_, offset + length) / page * page;
    const size_t from = (offset + page - 1) / page * page;
    // A shared mapping of the file: the pages are read from it again.
    if (data_ != nullptr && from < end) ::madvise(const_cast<uint8_t*>(data_) + from, end - from, MADV_DONTNEED);
  }
  void fetch(size_t offset, size_t length) override {
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    const size_t from = offset / page * page;
    const size_t end = std::min(size_, offset + length);
    if (data_ != nullptr && from < end) ::madvise(const_cast<uint8_t*>(data_) + from, end - from, MADV_POPULATE_READ);
  }

 private:
  const uint8_t* data_;
  size_t size_;
  int slot_;
};

class PosixFile : public File {
 public:
  PosixFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~PosixFile() override { ::close(fd_); }

  int64_t size() override {
    struct stat st;
    if (::fstat(fd_, &st) != 0) fail(errno, "stat", path_);
    return st.st_size;
  }

  FileIdentity identity() override {
    struct stat st;
    if (::fstat(fd_, &st) != 0) fail(errno, "stat", path_);
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
  }

  size_t readAt(uint8_t* buffer, size_t n, int64_t offset) override {
    size_t done = 0;
    while (done < n) {
      const ssize_t r = ::pread(fd_, buffer + done, n - done, offset + static_cast<int64_t>(done));
      if (r < 0) {
        if (errno == EINTR) continue;
        fail(errno, "read", path_);
      }
      if (r == 0) break;
      done += static_cast<size_t>(r);
    }
    return done;
  }

  size_t writeAt(const uint8_t* data, size_t n, int64_t offset) override {
    for (;;) {
      const ssize_t w = ::pwrite(fd_, data, n, offset);
      if (w >= 0) return static_cast<size_t>(w);
      if (errno != EINTR) fail(errno, "write", path_);
    }
  }

  void truncate(int64_t length) override {
    while (::ftruncate(fd_, length) != 0) {
      if (errno != EINTR) fail(errno, "truncate", path_);
    }
  }

  void sync() override {
    if (::fdatasync(fd_) != 0) fail(errno, "sync", path_);
  }

  std::unique_ptr<FileMapping> map(size_t length, bool populate) override {
    if (length == 0) return std::make_unique<PosixMapping>(nullptr, 0);
    MappingGuard::install();
    // Shared, so that later writes to the file show through it. Populating
    // stops quietly at the file's end.
    void* p = ::mmap(nullptr, length, PROT_READ, MAP_SHARED | (populate ? MAP_POPULATE : 0), fd_, 0);
    if (p == MAP_FAILED) fail(errno, "map", path_);
    return std::make_unique<PosixMapping>(static_cast<const uint8_t*>(p), length);
  }
  void renamed(const std::string& path) override { path_ = path; }

 private:
  int fd_;
  std::string path_;
};

class PosixFileLock : public FileLock {
 public:
  PosixFileLock(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~PosixFileLock() override {
    if (fd_ >= 0) ::close(fd_);
  }

  void releaseAndDelete() override {
    if (fd_ < 0) return;
    const int error = ::unlink(path_.c_str()) == 0 ? 0 : errno;
    ::close(fd_);
    fd_ = -1;
    if (error != 0 && error != ENOENT) fail(error, "delete", path_);
  }

 private:
  int fd_;
  std::string path_;
};

class PosixFileSystem : public FileSystem {
 public:
  bool exists(const std::string& path) override {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) return true;
    if (errno != ENOENT) fail(errno, "stat", path);
    return false;
  }

  void makeDirectory(const std::string& path) override {
    if (::mkdir(path.c_str(), kFolderMode) != 0) fail(errno, "create folder", path);
  }

  std::unique_ptr<File> open(const std::string& path) override {
    return openFile(path, O_RDWR | O_CLOEXEC);
  }

  std::unique_ptr<File> create(const std::string& path) override {
    return openFile(path, O_RDWR | O_CLOEXEC | O_CREAT | O_EXCL);
  }

  void rename(const std::string& from, const std::string& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0) fail(errno, "rename", from + " to " + to);
  }

  void remove(const std::string& path) override {
    if (::unlink(path.c_str()) != 0) fail(errno, "delete", path);
  }

  void syncDirectory(const std::string& path) override {
    const int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) fail(errno, "open folder", path);
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (error != 0) fail(error, "sync folder", path);
  }

  std::unique_ptr<FileLock> lock(const std::string& path) override {
    // A holder deletes the lock file before it lets go of the lock. A file
    // locked here after it was deleted is no longer the lock file, so the
    // path is checked to still name the locked file; if not, try again.
    for (int attempt = 0; attempt < 100; ++attempt) {
      const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kFileMode);
      if (fd < 0) fail(errno, "open", path);
      auto lock = std::make_unique<PosixFileLock>(fd, path);
      while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR) fail(errno, "lock", path);
      }
      struct stat held, named;
      if (::fstat(fd, &held) != 0) fail(errno, "stat", path);
      if (::stat(path.c_str(), &named) != 0) {
        if (errno == ENOENT) continue;
        fail(errno, "stat", path);
      }
      if (held.st_dev != named.st_dev || held.st_ino != named.st_ino) continue;
      while (::ftruncate(fd, 0) != 0) {
        if (errno != EINTR) fail(errno, "truncate", path);
      }
      return lock;
    }
    fail(EAGAIN, "lock", path);
  }

 private:
  std::unique_ptr<File> openFile(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags, kFileMode);
    if (fd < 0) fail(errno, (flags & O_CREAT) ? "create" : "open", path);
    return std::make_unique<PosixFile>(fd, path);
  }
};

}  // namespace

FileSystem& FileSystem::local() {
  static PosixFileSystem fs;
  return fs;
}

}  // namespace vorn
