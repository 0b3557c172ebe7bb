// FileSystem: every file operation of the box store, behind one small
// interface so that tests can inject failures (short writes, a full disk, a
// failed rename). FileSystem::local() is the real one (POSIX: positioned
// reads and writes, flock locks, fdatasync).
//
// Every operation reports a failure of the platform by throwing
// std::system_error whose code is the platform's error and whose message
// names the operation and the path.
//
// Files and folders are made readable by their owner only (0600 and 0700
// on POSIX): box files hold the shop's records, the LAN key and the PIN
// digests.
#ifndef SORVANTA_STORE_FILE_SYSTEM_H_
#define SORVANTA_STORE_FILE_SYSTEM_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace vorn {

// A read-only mapping of the first bytes of a file into memory, shared with
// the file: what is written to the file later, at offsets the mapping
// covers, is read through it. A read of a page the file does not hold (at
// or beyond its end, also after another program cut it short, or a page
// the disk cannot give back) does not end the process: the page reads as
// zeros from then on and the read is counted in faults() (MappingGuard).
// Destroying it unmaps the bytes.
class FileMapping {
 public:
  virtual ~FileMapping() = default;
  // The first byte; null when the mapping covers no bytes.
  virtual const uint8_t* data() const = 0;
  // The bytes covered, which may reach beyond the file's end.
  virtual size_t size() const = 0;
  // The reads that found no bytes since the mapping was made.
  virtual uint64_t faults() const = 0;
  // Makes every later read through the mapping fail at once (SIGSEGV), so
  // that a debug build that keeps a replaced mapping catches a reader
  // still using it.
  virtual void revokeAccess() = 0;
  // The whole pages within length bytes from offset are not needed in the
  // process's memory for now: the system may drop them from it. A later
  // read reads the file's bytes there again. A hint: nothing else changes.
  virtual void release(size_t /*offset*/, size_t /*length*/) {}
  // The pages within length bytes from offset, which the file holds, are
  // about to be read: the system may map them now, in one go. A hint.
  virtual void fetch(size_t /*offset*/, size_t /*length*/) {}
};

// Which file an open file is: equal for two handles of one file, and
// different for a file that replaced it under the same name.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// An open file, read and written at explicit offsets.
class File {
 public:
  virtual ~File() = default;

  virtual int64_t size() = 0;
  virtual FileIdentity identity() = 0;
  // Reads up to n bytes at offset into buffer; fewer only at the end of the file.
  virtual size_t readAt(uint8_t* buffer, size_t n, int64_t offset) = 0;
  // Writes up to n bytes at offset. May write fewer (a short write) and
  // gives the number written; the caller writes the rest.
  virtual size_t writeAt(const uint8_t* data, size_t n, int64_t offset) = 0;
  virtual void truncate(int64_t length) = 0;
  // Makes the written bytes (and the length) durable (fdatasync).
  virtual void sync() = 0;
  // Maps the file's first length bytes for reading (see FileMapping); with
  // populate, the bytes the file holds now are read in at once.
  virtual std::unique_ptr<FileMapping> map(size_t length, bool populate) = 0;
  // The file was renamed to path while open: later errors name path.
  virtual void renamed(const std::string& path) = 0;
};

// A held exclusive lock on a lock file. Destroying it releases the lock and
// leaves the file.
class FileLock {
 public:
  virtual ~FileLock() = default;
  // Deletes the lock file while the lock is still held, then releases the
  // lock: no other process can lock a file that is then deleted under it.
  virtual void releaseAndDelete() = 0;
};

// Writes all n bytes at offset, short writes continued; throws
// std::system_error (naming path) on failure or when a write makes no
// progress.
void writeFullyAt(File& file, const uint8_t* data, size_t n, int64_t offset, const std::string& path);

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The process's real file system.
  static FileSystem& local();

  virtual bool exists(const std::string& path) = 0;
  // Creates the folder path, owner-only, in an existing parent folder.
  // Fails (EEXIST) when path exists.
  virtual void makeDirectory(const std::string& path) = 0;
  // Creates path and every missing parent folder (makeDirectory), and syncs
  // the parent of each folder it creates (syncDirectory), so that after a
  // power cut neither the new folders nor what is later made durable in
  // them can be missing. A folder that another process creates meanwhile
  // counts as created.
  void createDirectories(const std::string& path);
  // Opens an existing file for reading and writing.
  virtual std::unique_ptr<File> open(const std::string& path) = 0;
  // Creates a new empty file and opens it for reading and writing; fails
  // (EEXIST) when path exists.
  virtual std::unique_ptr<File> create(const std::string& path) = 0;
  virtual void rename(const std::string& from, const std::string& to) = 0;
  virtual void remove(const std::string& path) = 0;
  // Makes the folder's entries (created, renamed files) durable.
  virtual void syncDirectory(const std::string& path) = 0;
  // Takes the exclusive lock of the lock file at path without waiting: the
  // file is created when missing and emptied once locked. Fails with
  // EWOULDBLOCK when another holder (any process, or another open of the
  // same file in this one) has it.
  virtual std::unique_ptr<FileLock> lock(const std::string& path) = 0;
};

}  // namespace vorn

#endif  // SORVANTA_STORE_FILE_SYSTEM_H_
