#include "store/file_box_storage.h"

#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "store/box_cipher.h"
#include "store/byte_writer.h"
#include "store/compaction.h"
#include "store/file_system.h"
#include "store/frame_loader.h"
#include "store/key_index.h"
#include "store/vorn_error.h"

namespace vorn {
namespace {

// The load buffer: an anonymous mapping whose loaded front is given back to
// the system while the rest is still decoded, so that the whole file and the
// whole decoded box are not in memory at the same time.
class LoadBuffer {
 public:
  explicit LoadBuffer(size_t size) : size_(size) {
    void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    data_ = static_cast<uint8_t*>(p);
  }
  ~LoadBuffer() { ::munmap(data_, size_); }
  LoadBuffer(const LoadBuffer&) = delete;
  LoadBuffer& operator=(const LoadBuffer&) = delete;

  uint8_t* data() { return data_; }

  // Gives back the whole pages below consumed; they are not read again.
  void release(size_t consumed) {
    static const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    const size_t end = consumed / page * page;
    if (end <= released_) return;
    ::madvise(data_ + released_, end - released_, MADV_DONTNEED);
    released_ = end;
  }

 private:
  uint8_t* data_;
  size_t size_;
  size_t released_ = 0;
};

uint32_t loadUint32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void writeAll(File& file, const uint8_t* data, size_t n, int64_t offset, const std::string& path) {
  size_t done = 0;
  while (done < n) {
    const size_t written = file.writeAt(data + done, n - done, offset + static_cast<int64_t>(done));
    if (written == 0) {
      throw std::system_error(EIO, std::generic_category(), "write " + path + " (no progress)");
    }
    done += written;
  }
}

std::string folderOf(const std::string& path) {
  return std::filesystem::path(path).parent_path().string();
}

}  // namespace

FileBoxStorage::FileBoxStorage(FileSystem& fs, std::string path, std::unique_ptr<FileLock> lock,
                               const AdapterRegistry& registry, Options options)
    : fs_(fs),
      path_(std::move(path)),
      lock_(std::move(lock)),
      registry_(registry),
      options_(std::move(options)) {}

FileBoxStorage::~FileBoxStorage() {
  if (closed_) return;
  try {
    close();
  } catch (...) {
    // Nothing to tell: the storage goes away with its box.
  }
}

void FileBoxStorage::open() {
  file_ = fs_.open(path_);
  writeOffset_ = file_->size();
}

void FileBoxStorage::load(KeyIndex& index) {
  const int64_t size = file_->size();
  if (size == 0) {
    writeOffset_ = 0;
    return;
  }
  LoadBuffer buffer(static_cast<size_t>(size));
  const size_t length = file_->readAt(buffer.data(), static_cast<size_t>(size), 0);
  const int64_t damagedAt =
      FrameLoader::decodeFrames(buffer.data(), length, index, registry_, options_.cipher.get(),
                                [&buffer](size_t consumed) { buffer.release(consumed); });
  if (damagedAt < 0) {
    writeOffset_ = static_cast<int64_t>(length);
    return;
  }
  if (!options_.recoverCorruption ||
      (damagedAt == 0 && looksLikeForeignKey(buffer.data(), length))) {
    throw VornError("Wrong checksum in vorn file. Box may be corrupted.");
  }
  recover(buffer.data() + damagedAt, length - static_cast<size_t>(damagedAt), damagedAt);
}

bool FileBoxStorage::looksLikeForeignKey(const uint8_t* data, size_t length) const {
  // A crash can only cut the last frame short; a complete first frame that
  // fails its checksum under a cipher was written under another key.
  if (!options_.cipher || length < 4) return false;
  const uint32_t first = loadUint32(data);
  return first >= 8 && first <= length;
}

void FileBoxStorage::recover(const uint8_t* tail, size_t tailLength, int64_t damagedAt) {
  writeLog(options_.log, "Recovering corrupted box.");
  // Keep the bytes that are cut off: frames behind a damaged one are whole
  // and may be worth saving by hand.
  const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  std::string keptPath;
  std::unique_ptr<File> kept;
  for (int64_t stamp = now;; ++stamp) {
    keptPath = path_ + ".damaged-" + std::to_string(stamp);
    try {
      kept = fs_.create(keptPath);
      break;
    } catch (const std::system_error& e) {
      if (e.code() != std::errc::file_exists || stamp - now > 1000) throw;
    }
  }
  try {
    writeAll(*kept, tail, tailLength, 0, keptPath);
    kept->sync();
    kept.reset();
    fs_.syncDirectory(folderOf(path_));
  } catch (...) {
    kept.reset();
    try {
      fs_.remove(keptPath);
    } catch (...) {
    }
    throw;
  }
  writeLog(options_.log, "Kept the " + std::to_string(tailLength) + " bytes from offset " +
                             std::to_string(damagedAt) + " of " + path_ + " in " + keptPath + ".");
  file_->truncate(damagedAt);
  file_->sync();
  writeOffset_ = damagedAt;
}

void FileBoxStorage::encodeBatch(std::vector<Frame>& frames, ByteWriter& out) {
  int64_t offset = writeOffset_;
  try {
    for (Frame& frame : frames) {
      const uint32_t length = out.encodeFrame(frame, options_.cipher.get());
      frame.length = length;
      frame.offset = offset;
      offset += length;
    }
  } catch (...) {
    out.reset();
    throw;
  }
}

void FileBoxStorage::appendBatch(const ByteWriter& encoded) {
  if (closed_ || !file_) {
    throw std::system_error(EBADF, std::generic_category(), "write " + path_);
  }
  if (folderSyncPending_) syncFolder();
  if (cutPending_) {
    file_->truncate(writeOffset_);
    cutPending_ = false;
  }
  try {
    writeAll(*file_, encoded.data(), encoded.size(), writeOffset_, path_);
    if (options_.syncWrites) file_->sync();
  } catch (...) {
    // Whatever part of the batch reached the file must not come back at the
    // next load, nor be overwritten only in part by the next batch.
    try {
      file_->truncate(writeOffset_);
    } catch (...) {
      cutPending_ = true;
    }
    throw;
  }
  writeOffset_ += static_cast<int64_t>(encoded.size());
}

bool FileBoxStorage::compact(KeyIndex& index, size_t budget) {
  if (closed_ || !file_) {
    throw std::system_error(EBADF, std::generic_category(), "compact " + path_);
  }
  try {
    if (!compaction_) {
      std::vector<Compaction::Span> frames;
      index.forEachStoredFrame([&frames](Frame& frame) {
        if (frame.offset >= 0 && frame.length) {
          frames.push_back({frame.offset, static_cast<int64_t>(*frame.length)});
        }
      });
      compaction_ = std::make_unique<Compaction>(fs_, path_, *file_, std::move(frames), writeOffset_);
    }
    if (!compaction_->copy(budget)) {
      compaction_->sync();
      return false;
    }
    compaction_->finish(writeOffset_);
  } catch (...) {
    compaction_.reset();
    throw;
  }
  switchToCompacted(index);
  syncFolder();
  return true;
}

void FileBoxStorage::switchToCompacted(KeyIndex& index) {
  std::unique_ptr<Compaction> compaction = std::move(compaction_);
  // Every frame the box reaches must have been copied; check before the
  // box file is replaced, while giving up still loses nothing.
  std::vector<std::pair<Frame*, int64_t>> moved;
  moved.reserve(index.length());
  index.forEachStoredFrame([&compaction, &moved](Frame& frame) {
    if (frame.offset < 0) return;
    const int64_t offset = compaction->newOffset(frame.offset);
    if (offset < 0) {
      throw std::logic_error("compaction missed the frame at offset " +
                             std::to_string(frame.offset));
    }
    moved.emplace_back(&frame, offset);
  });
  file_ = compaction->replace();
  for (const auto& [frame, offset] : moved) frame->offset = offset;
  writeOffset_ = compaction->length();
  cutPending_ = false;
}

void FileBoxStorage::syncFolder() {
  folderSyncPending_ = true;
  fs_.syncDirectory(folderOf(path_));
  folderSyncPending_ = false;
}

void FileBoxStorage::close() {
  if (closed_) return;
  closed_ = true;
  compaction_.reset();
  file_.reset();
  if (lock_) {
    std::unique_ptr<FileLock> lock = std::move(lock_);
    lock->releaseAndDelete();
  }
}

}  // namespace vorn
