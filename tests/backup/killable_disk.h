// The real file system with every call of a restore counted, and a kill
// point: from the call numbered killAt on, every call fails without
// touching the disk, as if the process had been killed just before it.
// Also a switch that makes the file system unable to swap two folders in
// one step, and one that turns syncs into no-ops (for tests of many files).
#ifndef SORVANTA_TESTS_BACKUP_KILLABLE_DISK_H_
#define SORVANTA_TESTS_BACKUP_KILLABLE_DISK_H_

#include <cerrno>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>

#include "backup/restore_swap.h"
#include "store/file_system.h"

namespace sorvanta::testing {

class KillableDisk : public vorn::FileSystem, public FolderOps {
 public:
  // 0: never killed.
  uint64_t killAt = 0;
  bool canExchange = true;
  bool syncs = true;

  uint64_t calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  bool killed() const {
    std::lock_guard lock(mutex_);
    return killed_;
  }
  // Counts from 0 again, alive.
  void revive(uint64_t newKillAt) {
    std::lock_guard lock(mutex_);
    calls_ = 0;
    killed_ = false;
    killAt = newKillAt;
  }

  bool exists(const std::string& path) override {
    step("exists", path);
    return real().exists(path);
  }
  void makeDirectory(const std::string& path) override {
    step("makeDirectory", path);
    real().makeDirectory(path);
  }
  std::unique_ptr<vorn::File> open(const std::string& path) override {
    step("open", path);
    return std::make_unique<CountedFile>(*this, real().open(path), path);
  }
  std::unique_ptr<vorn::File> create(const std::string& path) override {
    step("create", path);
    return std::make_unique<CountedFile>(*this, real().create(path), path);
  }
  void rename(const std::string& from, const std::string& to) override {
    step("rename", from);
    real().rename(from, to);
  }
  void remove(const std::string& path) override {
    step("remove", path);
    real().remove(path);
  }
  void syncDirectory(const std::string& path) override {
    step("syncDirectory", path);
    if (syncs) real().syncDirectory(path);
  }
  std::unique_ptr<vorn::FileLock> lock(const std::string& path) override {
    step("lock", path);
    return real().lock(path);
  }
  bool exchange(const std::string& a, const std::string& b) override {
    step("exchange", a);
    return canExchange && FolderOps::local().exchange(a, b);
  }
  void removeFolder(const std::string& path) override {
    step("removeFolder", path);
    FolderOps::local().removeFolder(path);
  }
  std::optional<uint64_t> folderId(const std::string& path) override {
    step("folderId", path);
    return FolderOps::local().folderId(path);
  }

 private:
  class CountedFile : public vorn::File {
   public:
    CountedFile(KillableDisk& disk, std::unique_ptr<vorn::File> file, std::string path)
        : disk_(disk), file_(std::move(file)), path_(std::move(path)) {}
    int64_t size() override {
      disk_.step("size", path_);
      return file_->size();
    }
    vorn::FileIdentity identity() override { return file_->identity(); }
    size_t readAt(uint8_t* buffer, size_t n, int64_t offset) override {
      disk_.step("read", path_);
      return file_->readAt(buffer, n, offset);
    }
    size_t writeAt(const uint8_t* data, size_t n, int64_t offset) override {
      disk_.step("write", path_);
      return file_->writeAt(data, n, offset);
    }
    void truncate(int64_t length) override {
      disk_.step("truncate", path_);
      file_->truncate(length);
    }
    void sync() override {
      disk_.step("sync", path_);
      if (disk_.syncs) file_->sync();
    }
    std::unique_ptr<vorn::FileMapping> map(size_t length, bool populate) override {
      disk_.step("map", path_);
      return file_->map(length, populate);
    }
    void renamed(const std::string& path) override {
      path_ = path;
      file_->renamed(path);
    }

   private:
    KillableDisk& disk_;
    std::unique_ptr<vorn::File> file_;
    std::string path_;
  };

  static vorn::FileSystem& real() { return vorn::FileSystem::local(); }

  // Called before every operation, from whichever thread runs it.
  void step(std::string_view operation, const std::string& path) {
    std::lock_guard lock(mutex_);
    if (!killed_ && killAt != 0 && calls_ + 1 >= killAt) killed_ = true;
    if (killed_)
      throw std::system_error(EIO, std::generic_category(),
                              "killed before " + std::string(operation) + " " + path);
    ++calls_;
  }

  mutable std::mutex mutex_;
  uint64_t calls_ = 0;
  bool killed_ = false;
};

}  // namespace sorvanta::testing

#endif  // SORVANTA_TESTS_BACKUP_KILLABLE_DISK_H_
