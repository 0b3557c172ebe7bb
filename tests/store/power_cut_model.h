// A power-cut model of the file system: a FileSystem that works on the real
// files of a folder and records every change it makes (writes, cuts,
// syncs, creations, renames, deletions), and the disk images a power cut
// after any recorded step can leave.
//
// A file's bytes are durable once it is synced; what was written to it
// since its last sync may survive the cut in part, in any combination, a
// write also torn in the middle. Creations, renames and deletions count as
// durable at once (the box store syncs the folder after each of them, and
// its data does not rely on their order). Lock files are not modelled.
//
// A sync can be made to fail once (failSyncAt): as Linux does after a
// failed fsync, the file's unsynced changes are then dropped from the disk
// for good, while the process still reads them from memory; only what is
// written again reaches the disk at a later sync, which also makes the
// file's length durable.
#ifndef SORVANTA_TESTS_STORE_POWER_CUT_MODEL_H_
#define SORVANTA_TESTS_STORE_POWER_CUT_MODEL_H_

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "store/file_system.h"
#include "store/value.h"
#include "store/vorn.h"
#include "store_test_support.h"

namespace vorn::testing {

// One recorded change. Paths are names inside the recorded folder.
struct DiskStep {
  enum class Kind { kWrite, kTruncate, kSync, kSyncFailed, kCreate, kRename, kRemove, kMark };
  Kind kind;
  std::string path;
  std::string to;  // kRename
  // kWrite: where; kTruncate: the new length; kSync: the file's length; kMark: the mark
  int64_t offset = 0;
  std::vector<uint8_t> bytes;  // kWrite
};

// How the unsynced writes of each file fare in a cut.
enum class CutKind {
  kNoneSurvive,  // only synced bytes
  kAllSurvive,   // everything written reached the disk
  kLastTorn,     // everything but the second half of each file's last write
  kRandom,       // each unsynced change kept or lost at random, in order
};

class RecordingFileSystem : public FileSystem {
 public:
  // Records the changes made in folder (an existing, empty folder).
  explicit RecordingFileSystem(std::string folder) : folder_(std::move(folder)) {}

  const std::vector<DiskStep>& steps() const { return steps_; }
  // The sync (counted from 0 over every file) that fails with EIO; -1: none.
  int64_t failSyncAt = -1;
  // The syncs made so far.
  int64_t syncs() const { return syncs_; }
  // Adds a mark (such as "this write was acknowledged") at this point.
  void mark(int64_t value) { steps_.push_back({DiskStep::Kind::kMark, "", "", value, {}}); }

  bool exists(const std::string& path) override { return real().exists(path); }
  void makeDirectory(const std::string& path) override { real().makeDirectory(path); }
  std::unique_ptr<File> open(const std::string& path) override {
    return std::make_unique<RecordedFile>(*this, real().open(path), nameOf(path));
  }
  std::unique_ptr<File> create(const std::string& path) override {
    auto file = real().create(path);
    steps_.push_back({DiskStep::Kind::kCreate, nameOf(path), "", 0, {}});
    return std::make_unique<RecordedFile>(*this, std::move(file), nameOf(path));
  }
  void rename(const std::string& from, const std::string& to) override {
    real().rename(from, to);
    steps_.push_back({DiskStep::Kind::kRename, nameOf(from), nameOf(to), 0, {}});
  }
  void remove(const std::string& path) override {
    real().remove(path);
    steps_.push_back({DiskStep::Kind::kRemove, nameOf(path), "", 0, {}});
  }
  void syncDirectory(const std::string& path) override { real().syncDirectory(path); }
  std::unique_ptr<FileLock> lock(const std::string& path) override { return real().lock(path); }

 private:
  class RecordedFile : public File {
   public:
    RecordedFile(RecordingFileSystem& fs, std::unique_ptr<File> file, std::string name)
        : fs_(fs), file_(std::move(file)), name_(std::move(name)) {}
    int64_t size() override { return file_->size(); }
    FileIdentity identity() override { return file_->identity(); }
    size_t readAt(uint8_t* buffer, size_t n, int64_t offset) override { return file_->readAt(buffer, n, offset); }
    size_t writeAt(const uint8_t* data, size_t n, int64_t offset) override {
      const size_t written = file_->writeAt(data, n, offset);
      fs_.steps_.push_back({DiskStep::Kind::kWrite, name_, "", offset, {data, data + written}});
      return written;
    }
    void truncate(int64_t length) override {
      file_->truncate(length);
      fs_.steps_.push_back({DiskStep::Kind::kTruncate, name_, "", length, {}});
    }
    void sync() override {
      if (fs_.syncs_++ == fs_.failSyncAt) {
        fs_.steps_.push_back({DiskStep::Kind::kSyncFailed, name_, "", 0, {}});
        throw std::system_error(EIO, std::generic_category(), "sync " + name_);
      }
      file_->sync();
      fs_.steps_.push_back({DiskStep::Kind::kSync, name_, "", file_->size(), {}});
    }
    std::unique_ptr<FileMapping> map(size_t length, bool populate) override { return file_->map(length, populate); }
    void renamed(const std::string& path) override {
      name_ = fs_.nameOf(path);
      file_->renamed(path);
    }

   private:
    RecordingFileSystem& fs_;
    std::unique_ptr<File> file_;
    std::string name_;
  };

  std::string nameOf(const std::string& path) const { return std::filesystem::path(path).filename().string(); }
  static FileSystem& real() { return FileSystem::local(); }

  std::string folder_;
  std::vector<DiskStep> steps_;
  int64_t syncs_ = 0;
};

// The files of a folder after a power cut that came after the first `count`
// steps, starting from `initial` (the files when the recording began).
inline std::map<std::string, std::vector<uint8_t>> diskAfterCut(
    const std::map<std::string, std::vector<uint8_t>>& initial, const std::vector<DiskStep>& steps,
    size_t count, CutKind kind, uint32_t seed) {
  struct FileModel {
    std::vector<uint8_t> durable;
    std::vector<const DiskStep*> pending;  // writes and cuts since the last sync
  };
  std::map<std::string, FileModel> files;
  for (const auto& [name, bytes] : initial) files[name].durable = bytes;
  const auto apply = [](std::vector<uint8_t>& bytes, const DiskStep& step, size_t keep) {
    if (step.kind == DiskStep::Kind::kTruncate) {
      bytes.resize(static_cast<size_t>(step.offset));
      return;
    }
    const size_t end = static_cast<size_t>(step.offset) + keep;
    if (bytes.size() < end) bytes.resize(end);
    std::copy(step.bytes.begin(), step.bytes.begin() + static_cast<std::ptrdiff_t>(keep),
              bytes.begin() + step.offset);
  };
  for (size_t i = 0; i < count && i < steps.size(); ++i) {
    const DiskStep& step = steps[i];
    switch (step.kind) {
      case DiskStep::Kind::kCreate:
        files[step.path] = {};
        break;
      case DiskStep::Kind::kRemove:
        files.erase(step.path);
        break;
      case DiskStep::Kind::kRename: {
        FileModel moved = std::move(files[step.path]);
        files.erase(step.path);
        files[step.to] = std::move(moved);
        break;
      }
      case DiskStep::Kind::kWrite:
      case DiskStep::Kind::kTruncate:
        files[step.path].pending.push_back(&step);
        break;
      case DiskStep::Kind::kSync: {
        FileModel& f = files[step.path];
        for (const DiskStep* p : f.pending) apply(f.durable, *p, p->bytes.size());
        f.pending.clear();
        // Bytes dropped by a failed sync and not written since read as zeros.
        f.durable.resize(static_cast<size_t>(step.offset));
        break;
      }
      case DiskStep::Kind::kSyncFailed:
        files[step.path].pending.clear();
        break;
      case DiskStep::Kind::kMark:
        break;
    }
  }
  std::mt19937 rng(seed);
  std::map<std::string, std::vector<uint8_t>> out;
  for (auto& [name, f] : files) {
    std::vector<uint8_t> bytes = f.durable;
    for (size_t i = 0; i < f.pending.size(); ++i) {
      const DiskStep& p = *f.pending[i];
      const bool last = i + 1 == f.pending.size();
      switch (kind) {
        case CutKind::kNoneSurvive:
          break;
        case CutKind::kAllSurvive:
          apply(bytes, p, p.bytes.size());
          break;
        case CutKind::kLastTorn:
          apply(bytes, p, last && p.kind == DiskStep::Kind::kWrite ? p.bytes.size() / 2 : p.bytes.size());
          break;
        case CutKind::kRandom:
          if (rng() % 2 == 0) apply(bytes, p, p.bytes.size());
          break;
      }
    }
    out[name] = std::move(bytes);
  }
  return out;
}

// Writes the files into folder (which must exist).
inline void writeDisk(const std::string& folder, const std::map<std::string, std::vector<uint8_t>>& files) {
  for (const auto& [name, bytes] : files) writeFile(folder + "/" + name, bytes);
}

// The files of folder (lock files left out).
inline std::map<std::string, std::vector<uint8_t>> readDisk(const std::string& folder) {
  std::map<std::string, std::vector<uint8_t>> out;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() == ".lock") continue;
    out[name] = readFile(entry.path().string());
  }
  return out;
}

// A folder in memory when possible: thousands of disks are opened.
inline std::unique_ptr<TempDir> scratchFolder() {
  return std::make_unique<TempDir>(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "");
}

// Every record of each of `boxes`, by box and key.
using BoxContents = std::map<std::string, std::map<std::string, Value>>;

// Opens the disk in a fresh folder, quietly, and reads every record of
// each of `boxes`.
template <typename Names>
BoxContents readBoxes(const std::map<std::string, std::vector<uint8_t>>& disk, const Names& boxes) {
  const std::unique_ptr<TempDir> dir = scratchFolder();
  writeDisk(dir->path(), disk);
  Vorn::Options options;
  options.log = [](const std::string&) {};
  Vorn engine(options);
  engine.init(dir->path());
  BoxContents contents;
  for (const char* name : boxes) {
    const auto box = engine.openBox(name);
    for (size_t i = 0; i < box->length(); ++i) {
      contents[name][box->keyAt(static_cast<int64_t>(i)).asString()] = box->getAt(static_cast<int64_t>(i));
    }
  }
  return contents;
}

}  // namespace vorn::testing

#endif  // SORVANTA_TESTS_STORE_POWER_CUT_MODEL_H_
