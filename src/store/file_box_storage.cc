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
#include "store/group_journal.h"
#include "store/key_index.h"
#include "store/vorn_error.h"

namespace vorn {
namespace {

// The damaged tail of a box file is copied aside in chunks of this size.
constexpr size_t kCopyChunk = size_t{4} << 20;

uint32_t loadUint32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

std::string folderOf(const std::string& path) {
  return std::filesystem::path(path).parent_path().string();
}

}  // namespace

FileBoxStorage::FileBoxStorage(FileSystem& fs, std::string path, std::unique_ptr<FileLock> lock,
                               Options options)
    : fs_(fs),
      path_(std::move(path)),
      lock_(std::move(lock)),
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
  index_ = &index;
  const int64_t size = file_->size();
  map_ = file_->map(mappingSizeFor(size), true);
  const int64_t damagedAt = FrameLoader::loadFrames(map_->data(), static_cast<size_t>(size), index,
                                                    options_.cipher.get(), nullptr);
  if (damagedAt < 0) {
    writeOffset_ = size;
    return;
  }
  if (!options_.recoverCorruption ||
      (damagedAt == 0 && looksLikeForeignKey(map_->data(), static_cast<size_t>(size), size))) {
    throw VornError("Wrong checksum in vorn file. Box may be corrupted.");
  }
  recover(damagedAt, size);
}

size_t FileBoxStorage::mappingSizeFor(int64_t fileSize) {
  // Room to grow: appends are read through the mapping until they pass its
  // end, and then the file is mapped again, twice as far.
  constexpr size_t kPage = 4096;
  constexpr size_t kLeast = size_t{64} << 20;
  const size_t want = std::max(kLeast, 2 * static_cast<size_t>(fileSize));
  return (want + kPage - 1) / kPage * kPage;
}

bool FileBoxStorage::isMapped(const EncodedValue& value) {
  return value.owner == nullptr && value.data != nullptr;
}

void FileBoxStorage::remap(int64_t fileSize) {
  std::unique_ptr<FileMapping> next = file_->map(mappingSizeFor(fileSize), false);
  const uint8_t* oldBase = map_->data();
  index_->forEachStoredFrame([&](StoredFrame& frame) {
    if (isMapped(frame.value)) frame.value.data = next->data() + (frame.value.data - oldBase);
  });
  map_ = std::move(next);
}

void FileBoxStorage::settle(StoredFrame& frame) {
  if (options_.cipher || !map_ || frame.offset < 0 || !frame.length || frame.deleted) return;
  const int64_t end = frame.offset + *frame.length;
  if (end > writeOffset_) return;
  if (static_cast<uint64_t>(end) > map_->size()) remap(writeOffset_);
  // The value field ends where the CRC begins; a frame written here holds
  // exactly its encoded value there.
  frame.value.data = map_->data() + end - 4 - frame.value.size;
  frame.value.owner.reset();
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
    std::vector<uint8_t> chunk(static_cast<size_t>(std::min<int64_t>(tailLength, kCopyChunk)));
    for (int64_t done = 0; done < tailLength;) {
      const size_t n = file_->readAt(
          chunk.data(), static_cast<size_t>(std::min<int64_t>(tailLength - done, chunk.size())),
          damagedAt + done);
      if (n == 0) break;
      writeFullyAt(*kept, chunk.data(), n, done, keptPath);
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

void FileBoxStorage::encodeBatch(std::vector<StoredFrame>& frames, ByteWriter& out) {
  int64_t offset = writeOffset_;
  try {
    for (StoredFrame& frame : frames) {
      const uint32_t length =
          out.encodeFrame(frame.key, frame.value.bytes(), frame.deleted, options_.cipher.get());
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
  prepareAppend();
  try {
    writeFullyAt(*file_, encoded.data(), encoded.size(), writeOffset_, path_);
    if (options_.syncWrites) {
      file_->sync();
      unsynced_ = false;
    }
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
    writeKept();
    if (!compaction_) {
      std::vector<Compaction::Span> frames;
      index.forEachStoredFrame([&frames](StoredFrame& frame) {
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
    // The journal's records name offsets in this file: empty it first.
    if (journal_) journal_->release(*this, false);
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
  std::vector<std::pair<StoredFrame*, int64_t>> moved;
  moved.reserve(index.length());
  index.forEachStoredFrame([&compaction, &moved](StoredFrame& frame) {
    if (frame.offset < 0) return;
    const int64_t offset = compaction->newOffset(frame.offset);
    if (offset < 0) {
      throw std::logic_error("compaction missed the frame at offset " +
                             std::to_string(frame.offset));
    }
    moved.emplace_back(&frame, offset);
  });
  std::unique_ptr<FileMapping> newMap =
      compaction->file().map(mappingSizeFor(compaction->length()), false);
  replaced_.reset();
  replacedSize_ = writeOffset_;
  replaced_ = std::exchange(file_, compaction->replace());
  // Values read from the old file are read from the new one, where their
  // frames now lie; then the old file is unmapped before its blocks go.
  const uint8_t* oldBase = map_->data();
  for (const auto& [frame, offset] : moved) {
    if (isMapped(frame->value)) {
      frame->value.data = newMap->data() + offset + (frame->value.data - (oldBase + frame->offset));
    }
    frame->offset = offset;
  }
  map_ = std::move(newMap);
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
  if (journal_) {
    journal_->release(*this, true);
    journal_.reset();
  }
  closed_ = true;
  compaction_.reset();
  replaced_.reset();
  map_.reset();
  file_.reset();
  if (lock_) {
    std::unique_ptr<FileLock> lock = std::move(lock_);
    lock->releaseAndDelete();
  }
}

void FileBoxStorage::prepareAppend() {
  if (closed_ || !file_) {
    throw std::system_error(EBADF, std::generic_category(), "write " + path_);
  }
  if (folderSyncPending_) syncFolder();
  if (cutPending_) {
    file_->truncate(writeOffset_);
    cutPending_ = false;
  }
  writeKept();
}

bool FileBoxStorage::appendCommitted(const ByteWriter& encoded) noexcept {
  const int64_t offset = writeOffset_;
  writeOffset_ += static_cast<int64_t>(encoded.size());
  unsynced_ = true;
  try {
    if (!kept_.empty()) throw std::system_error(EIO, std::generic_category(), "earlier bytes unwritten");
    writeFullyAt(*file_, encoded.data(), encoded.size(), offset, path_);
  } catch (const std::exception& e) {
    try {
      if (kept_.empty()) keptOffset_ = offset;
      kept_.insert(kept_.end(), encoded.data(), encoded.data() + encoded.size());
      writeLog(options_.log, "A committed group write did not reach " + path_ + ": " + e.what() +
                                 " It is written again before the next write of the box.");
    } catch (...) {
    }
    return false;
  }
  if (replaced_) shrinkReplaced();
  return true;
}

void FileBoxStorage::writeKept() {
  if (kept_.empty()) return;
  writeFullyAt(*file_, kept_.data(), kept_.size(), keptOffset_, path_);
  kept_.clear();
  kept_.shrink_to_fit();
}

void FileBoxStorage::makeDurable() {
  if (closed_ || !file_) {
    throw std::system_error(EBADF, std::generic_category(), "sync " + path_);
  }
  writeKept();
  if (unsynced_ && options_.syncWrites) file_->sync();
  unsynced_ = false;
}

}  // namespace vorn
