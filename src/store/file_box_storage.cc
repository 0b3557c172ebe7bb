#include "store/file_box_storage.h"

#include <algorithm>
#include <chrono>
#include <cstring>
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

// The box file is read in chunks of this size into one buffer that is
// reused, so that a load needs memory for the decoded box and one chunk,
// not for the whole file besides. A longer frame gets a buffer of its size.
constexpr size_t kLoadChunk = size_t{4} << 20;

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
  int64_t size = file_->size();
  std::vector<uint8_t> buffer(static_cast<size_t>(std::min<int64_t>(size, kLoadChunk)));
  int64_t base = 0;  // the file offset of buffer[0]
  size_t held = 0;   // the bytes of the file in buffer
  int64_t damagedAt = -1;
  while (base + static_cast<int64_t>(held) < size) {
    const size_t want = static_cast<size_t>(
        std::min<int64_t>(static_cast<int64_t>(buffer.size() - held), size - base - static_cast<int64_t>(held)));
    const size_t got = file_->readAt(buffer.data() + held, want, base + static_cast<int64_t>(held));
    held += got;
    if (got < want) size = base + static_cast<int64_t>(held);  // the file ended early
    const int64_t bad = FrameLoader::decodeFrames(buffer.data(), held, index, registry_,
                                                  options_.cipher.get(), {}, base);
    if (bad < 0) {
      base += static_cast<int64_t>(held);
      held = 0;
      continue;
    }
    // The frame at bad may only be cut by the end of the chunk: then it is
    // moved to the front and read whole with what follows.
    const size_t at = static_cast<size_t>(bad);
    const size_t rest = held - at;
    const size_t need = rest < 4 ? 4 : loadUint32(buffer.data() + at);
    const bool cutByChunk = need >= (rest < 4 ? 4u : 8u) && rest < need &&
                            base + static_cast<int64_t>(at + need) <= size;
    if (!cutByChunk) {
      damagedAt = base + static_cast<int64_t>(at);
      break;
    }
    std::memmove(buffer.data(), buffer.data() + at, rest);
    base += static_cast<int64_t>(at);
    held = rest;
    if (buffer.size() < need) buffer.resize(need);
  }
  if (damagedAt < 0) {
    writeOffset_ = size;
    return;
  }
  if (!options_.recoverCorruption ||
      (damagedAt == 0 && looksLikeForeignKey(buffer.data(), held, size))) {
    throw VornError("Wrong checksum in vorn file. Box may be corrupted.");
  }
  recover(damagedAt, size);
}

bool FileBoxStorage::looksLikeForeignKey(const uint8_t* start, size_t held, int64_t size) const {
  // A crash can only cut the last frame short; a complete first frame that
  // fails its checksum under a cipher was written under another key.
  if (!options_.cipher || held < 4) return false;
  const uint32_t first = loadUint32(start);
  return first >= 8 && first <= size;
}

void FileBoxStorage::recover(int64_t damagedAt, int64_t size) {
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
  const int64_t tailLength = size - damagedAt;
  try {
    std::vector<uint8_t> chunk(static_cast<size_t>(std::min<int64_t>(tailLength, kLoadChunk)));
    for (int64_t done = 0; done < tailLength;) {
      const size_t n = file_->readAt(
          chunk.data(), static_cast<size_t>(std::min<int64_t>(tailLength - done, chunk.size())),
          damagedAt + done);
      if (n == 0) break;
      writeAll(*kept, chunk.data(), n, done, keptPath);
      done += static_cast<int64_t>(n);
    }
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
    if (!cutPending_ && options_.syncWrites) syncCut();
    throw;
  }
  writeOffset_ += static_cast<int64_t>(encoded.size());
  if (replaced_) shrinkReplaced();
}

void FileBoxStorage::syncCut() noexcept {
  try {
    file_->sync();
  } catch (const std::exception& e) {
    // The write already failed and its error is what the caller hears; the
    // next good append syncs the cut with its own bytes.
    try {
      writeLog(options_.log, "Could not sync the cut-back of a failed write: " + std::string(e.what()));
    } catch (...) {
    }
  }
}

void FileBoxStorage::shrinkReplaced() {
  // Freeing the blocks of a large file at once can take tens of
  // milliseconds; a step of this size per append keeps each one short.
  constexpr int64_t kStep = int64_t{16} << 20;
  try {
    if (replacedSize_ > kStep) {
      replacedSize_ -= kStep;
      replaced_->truncate(replacedSize_);
      return;
    }
  } catch (...) {
    // Nothing lost: closing it below gives everything back at once.
  }
  replaced_.reset();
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
  replaced_.reset();
  replacedSize_ = writeOffset_;
  replaced_ = std::exchange(file_, compaction->replace());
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
  replaced_.reset();
  file_.reset();
  if (lock_) {
    std::unique_ptr<FileLock> lock = std::move(lock_);
    lock->releaseAndDelete();
  }
}

}  // namespace vorn
