// Helpers of the box store engine tests: a temporary folder, whole-file
// reads and writes, and a file system that fails on demand.
#ifndef SORVANTA_TESTS_STORE_STORE_TEST_SUPPORT_H_
#define SORVANTA_TESTS_STORE_STORE_TEST_SUPPORT_H_

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "store/byte_writer.h"
#include "store/crc32.h"
#include "store/damage_report.h"
#include "store/file_system.h"
#include "store/frame.h"
#include "store/stored_frame.h"
#include "store/type_adapters.h"
#include "store/value.h"
#include "store/vorn.h"
#include "store/vorn_error.h"

namespace vorn::testing {

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
 public:
  // A folder under base, or under the system's temporary folder.
  explicit TempDir(const std::string& base = {}) {
    const std::filesystem::path parent =
        base.empty() ? std::filesystem::temp_directory_path() : std::filesystem::path(base);
    std::string pattern = (parent / "vorn-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
      throw std::system_error(errno, std::generic_category());
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

inline const AdapterRegistry& builtInAdapters() {
  static const AdapterRegistry registry = AdapterRegistry::withBuiltIns();
  return registry;
}

// The encoded bytes of value.
inline Bytes encoded(const Value& value) {
  ByteWriter writer(builtInAdapters());
  writer.write(value);
  return writer.toBytes();
}

// A live frame of key holding value, encoded into a buffer of its own.
inline StoredFrame storedFrame(BoxKey key, const Value& value) {
  ByteWriter writer(builtInAdapters());
  writer.write(value);
  auto bytes = std::make_shared<const Bytes>(writer.toBytes());
  return StoredFrame{
      std::move(key),
      EncodedValue{
          bytes->data(), static_cast<uint32_t>(bytes->size()), {}, FrameCheck::kHeld, bytes},
      false, std::nullopt, -1};
}
inline StoredFrame storedDeletion(BoxKey key) {
  return StoredFrame{std::move(key), {}, true, std::nullopt, -1};
}

// The value of a stored frame, decoded.
inline Value decoded(const StoredFrame& frame) {
  return frame.value.view(builtInAdapters()).decode();
}

// Whether a frame read back from a file is the one the box holds: same key,
// length, deletion and value.
inline bool sameFrame(const Frame& read, const StoredFrame& held) {
  return read.key == held.key && read.length == held.length && read.deleted == held.deleted &&
         (read.deleted || read.value == decoded(held));
}

inline Bytes readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Makes the checksums of a key snapshot's bytes (key_snapshot.h) fit what
// they hold now: the header's, each piece's and the last one.
inline void resealKeySnapshot(Bytes& keys) {
  const auto load = [&](size_t at, int width) {
    uint64_t v = 0;
    for (int i = 0; i < width; ++i) v |= uint64_t{keys[at + static_cast<size_t>(i)]} << (8 * i);
    return v;
  };
  const auto store = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) keys[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
  };
  constexpr size_t kHeader = 76, kPiece = 4096;
  store(72, crc32(keys.data(), 72));
  const size_t region = static_cast<size_t>(load(48, 8) * 16 + load(56, 8));
  const size_t others = static_cast<size_t>(load(64, 4));
  const size_t fence = static_cast<size_t>(load(68, 4));
  const size_t tail = kHeader + region;
  size_t at = tail + 4 * others + fence;
  for (size_t piece = 0; piece < region; piece += kPiece, at += 4) {
    store(at, crc32(keys.data() + kHeader + piece, std::min(kPiece, region - piece)));
  }
  store(at, crc32(keys.data() + tail, at - tail));
}

// The files of folder whose names start with prefix, sorted.
inline std::vector<std::string> filesStartingWith(const std::string& folder,
                                                  std::string_view prefix) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(prefix)) found.push_back(entry.path().string());
  }
  std::sort(found.begin(), found.end());
  return found;
}

// An engine over a folder that records its diagnostic lines and damage
// reports.
struct LoggedEngine {
  explicit LoggedEngine(const std::string& folder, FileSystem* fileSystem = nullptr,
                        bool syncWrites = true) {
    Vorn::Options options;
    options.fileSystem = fileSystem;
    options.syncWrites = syncWrites;
    options.log = [this](const std::string& line) { log.push_back(line); };
    options.damage = [this](const DamageReport& report) { damage.push_back(report); };
    vorn = std::make_unique<Vorn>(options);
    vorn->init(folder);
  }
  // Whether a line logged so far starts with start.
  bool logged(std::string_view start) const {
    for (const std::string& line : log) {
      if (line.starts_with(start)) return true;
    }
    return false;
  }
  std::vector<std::string> log;
  // The damage reports, in order.
  std::vector<DamageReport> damage;
  std::unique_ptr<Vorn> vorn;
};

// The real file system with hooks: fault() runs before every operation
// (named "open", "create", "write", "sync", "truncate", "map", "rename",
// "remove", "lock", "makeDirectory", "syncDirectory") with the path it names,
// and may throw or record it; writeCap limits every write to that many bytes
// (short writes); mapCap limits every mapping to that many bytes beyond the
// file's length when it is made, so that appends soon pass its end.
class FaultyFileSystem : public FileSystem {
 public:
  std::function<void(std::string_view operation, const std::string& path)> fault;
  size_t writeCap = 0;
  size_t mapCap = 0;
  // The bytes read through files opened here, by path.
  std::map<std::string, size_t> bytesRead;

  static std::system_error error(int code, std::string_view what) {
    return std::system_error(code, std::generic_category(), std::string(what));
  }

  bool exists(const std::string& path) override { return real().exists(path); }
  void makeDirectory(const std::string& path) override {
    check("makeDirectory", path);
    real().makeDirectory(path);
  }
  std::unique_ptr<File> open(const std::string& path) override {
    check("open", path);
    return std::make_unique<FaultyFile>(*this, real().open(path), path);
  }
  std::unique_ptr<File> create(const std::string& path) override {
    check("create", path);
    return std::make_unique<FaultyFile>(*this, real().create(path), path);
  }
  void rename(const std::string& from, const std::string& to) override {
    check("rename", from);
    real().rename(from, to);
  }
  void remove(const std::string& path) override {
    check("remove", path);
    real().remove(path);
  }
  void syncDirectory(const std::string& path) override {
    check("syncDirectory", path);
    real().syncDirectory(path);
  }
  std::unique_ptr<FileLock> lock(const std::string& path) override {
    check("lock", path);
    return real().lock(path);
  }

 private:
  class FaultyFile : public File {
   public:
    FaultyFile(FaultyFileSystem& fs, std::unique_ptr<File> file, std::string path)
        : fs_(fs), file_(std::move(file)), path_(std::move(path)) {}
    int64_t size() override { return file_->size(); }
    FileIdentity identity() override { return file_->identity(); }
    size_t readAt(uint8_t* buffer, size_t n, int64_t offset) override {
      const size_t got = file_->readAt(buffer, n, offset);
      fs_.bytesRead[path_] += got;
      return got;
    }
    size_t writeAt(const uint8_t* data, size_t n, int64_t offset) override {
      fs_.check("write", path_);
      if (fs_.writeCap != 0 && n > fs_.writeCap) n = fs_.writeCap;
      return file_->writeAt(data, n, offset);
    }
    void truncate(int64_t length) override {
      fs_.check("truncate", path_);
      file_->truncate(length);
    }
    void sync() override {
      fs_.check("sync", path_);
      file_->sync();
    }
    std::unique_ptr<FileMapping> map(size_t length, bool populate) override {
      fs_.check("map", path_);
      if (fs_.mapCap != 0) {
        length = std::min(length, static_cast<size_t>(file_->size()) + fs_.mapCap);
      }
      return file_->map(length, populate);
    }
    void renamed(const std::string& path) override {
      path_ = path;
      file_->renamed(path);
    }

   private:
    FaultyFileSystem& fs_;
    std::unique_ptr<File> file_;
    std::string path_;
  };

  static FileSystem& real() { return FileSystem::local(); }
  void check(std::string_view operation, const std::string& path) {
    if (fault) fault(operation, path);
  }
};

// Expects `read` to fail as a read of damaged bytes.
inline void expectUnreadable(const std::function<void()>& read) {
  try {
    read();
    ADD_FAILURE() << "the read did not fail";
  } catch (const VornError& e) {
    EXPECT_STREQ(e.what(), StoredFrame::kUnreadableMessage);
  }
}

}  // namespace vorn::testing

#endif  // SORVANTA_TESTS_STORE_STORE_TEST_SUPPORT_H_
