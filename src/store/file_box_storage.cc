#include "store/file_box_storage.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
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
#include "store/key_snapshot.h"
#include "store/little_endian.h"
#include "store/vorn_error.h"

namespace vorn {
namespace {

// The damaged tail of a box file is copied aside in chunks of this size.
constexpr size_t kCopyChunk = size_t{4} << 20;
// An open that walks more of the box file than this keeps the keys at once.
constexpr int64_t kSnapshotAfterWalking = int64_t{16} << 20;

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
  index_ = nullptr;  // may be gone already: no snapshot from here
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
  loaded_ = false;
  const int64_t size = file_->size();
  // Batches the group journal could not put in the file yet (no room).
  Overlay overlay = pendingOverlay(size);
  const int64_t fileEnd = overlay.bytes ? overlay.start : size;
  // Without a cipher and with recovery on, checksums wait for each value's
  // first read, and the keys may come from the snapshot written at the last
  // close: only the frames appended since are walked. Otherwise every frame
  // is read and checked here.
  const bool lazy = !options_.cipher && options_.recoverCorruption;
  std::optional<KeySnapshot> snapshot;
  keptAside_.clear();
  // A snapshot found damaged after the box was opened is not used again.
  if (lazy && index.defaultOrder() && !snapshotBroken_) {
    snapshot = KeySnapshot::read(fs_, path_, *file_);
    if (!snapshot) reportSnapshotCut();
  }
  // Pages of the file are read in at once only when the whole file is walked.
  map_ = file_->map(mappingSizeFor(size), !snapshot);
  if (snapshot && snapshot->covered() == size && !overlay.bytes) {
    // Nothing was appended since the snapshot: its keys are taken up at
    // the first use of the box, so that the open does no work per key. A
    // snapshot in the format written before is written anew at the close.
    writeOffset_ = size;
    faultsSeen_ = map_->faults();
    snapshotFits_ = size > 0 && !snapshot->oldFormat();
    loaded_ = true;
    auto held = std::make_shared<KeySnapshot>(std::move(*snapshot));
    index.deferLoad([this, held] { loadDeferred(*held); });
    return;
  }
  int64_t covered = 0;
  if (snapshot && snapshot->covered() <= fileEnd && snapshot->loadInto(index, map_->data())) {
    covered = snapshot->covered();
    damageInFile_ = snapshot->damaged();
  }
  walkFrom(covered, fileEnd);
  if (overlay.bytes) applyOverlay(overlay);
  // The replay writes this box's waiting batches through this storage.
  if (overlay.named) journal_->holdPending(boxName(), *this);
  // A process that ends without closing its boxes leaves no snapshot: one
  // written now spares the next open most of this walk.
  if (lazy && size - covered > kSnapshotAfterWalking) writeSnapshot();
  index_->setMapped(map_->data());
}

FileBoxStorage::Overlay FileBoxStorage::pendingOverlay(int64_t size) {
  if (!journal_ || !journal_->replayPending()) return {};
  const std::vector<GroupJournal::CommittedBatch> batches = journal_->pendingBatches(boxName());
  // The box as the replay leaves it: each batch written at its offset (when
  // not already there) with the file cut after it.
  int64_t fileEnd = size;
  std::vector<uint8_t> tail;
  const auto holds = [&](const GroupJournal::CommittedBatch& batch) {
    const int64_t end = batch.offset + static_cast<int64_t>(batch.bytes.size());
    if (end > fileEnd + static_cast<int64_t>(tail.size())) return false;
    const int64_t inFile = std::clamp<int64_t>(fileEnd - batch.offset, 0, end - batch.offset);
    std::vector<uint8_t> present(static_cast<size_t>(inFile));
    if (inFile > 0 && file_->readAt(present.data(), present.size(), batch.offset) != present.size()) {
      return false;
    }
    const size_t fromTail = static_cast<size_t>(std::max<int64_t>(batch.offset - fileEnd, 0));
    return std::equal(present.begin(), present.end(), batch.bytes.begin()) &&
           std::equal(batch.bytes.begin() + inFile, batch.bytes.end(), tail.begin() + fromTail);
  };
  for (const GroupJournal::CommittedBatch& batch : batches) {
    // A batch beyond the box's end is passed over by the replay too.
    if (batch.offset > fileEnd + static_cast<int64_t>(tail.size()) || holds(batch)) continue;
    if (batch.offset >= fileEnd) {
      tail.resize(static_cast<size_t>(batch.offset - fileEnd));
    } else {
      fileEnd = batch.offset;
      tail.clear();
    }
    tail.insert(tail.end(), batch.bytes.begin(), batch.bytes.end());
  }
  if (tail.empty()) return {0, nullptr, !batches.empty()};
  return {fileEnd, std::make_shared<std::vector<uint8_t>>(std::move(tail)), true};
}

void FileBoxStorage::applyOverlay(const Overlay& overlay) {
  if (writeOffset_ != overlay.start) {
    // The file was cut before the batches begin: the replay passes them
    // over, and so does the box.
    writeLog(options_.log, "The committed group writes waiting for " + path_ +
                               " no longer follow its last sound frame; they are not read.");
    return;
  }
  std::shared_ptr<const void> owner = overlay.bytes;
  FrameLoader::loadFrames(overlay.bytes->data(), overlay.bytes->size(), *index_,
                          options_.cipher.get(), owner,
                          options_.cipher || !options_.recoverCorruption
                              ? FrameLoader::Checks::kEveryFrame
                              : FrameLoader::Checks::kOnFirstRead,
                          overlay.start);
  overlayStart_ = overlay.start;
  writeOffset_ = overlay.start + static_cast<int64_t>(overlay.bytes->size());
  overlayPending_ = true;
  snapshotFits_ = false;
}

void FileBoxStorage::replayed() {
  overlayPending_ = false;
  snapshotFits_ = false;
}

void FileBoxStorage::reportSnapshotCut() noexcept {
  try {
    const int64_t gone = KeySnapshot::framesPastEnd(fs_, path_, *file_);
    if (gone < 0) return;
    // Reported once: the snapshot can never fit this file again.
    removeSnapshot();
    reportDamage(DamageReport::Kind::kCutShort, gone, {});
  } catch (const std::exception&) {
    // Nothing to report that can be told.
  }
}

void FileBoxStorage::walkFrom(int64_t covered, int64_t size) {
  const bool lazy = !options_.cipher && options_.recoverCorruption;
  const FrameLoader::Result loaded = FrameLoader::loadFrames(
      map_->data() + covered, static_cast<size_t>(size - covered), *index_, options_.cipher.get(),
      nullptr, lazy ? FrameLoader::Checks::kOnFirstRead : FrameLoader::Checks::kEveryFrame,
      covered);
  faultsSeen_ = map_->faults();
  snapshotFits_ = covered > 0 && covered == size && loaded.clean();
  if (!loaded.clean()) {
    if (!options_.recoverCorruption ||
        (loaded.firstDamage() == 0 &&
         looksLikeForeignKey(map_->data(), static_cast<size_t>(size), size))) {
      throw VornError("Wrong checksum in vorn file. Box may be corrupted.");
    }
    recover(loaded, size);
  } else {
    writeOffset_ = size;
  }
  loaded_ = true;
}

void FileBoxStorage::loadDeferred(KeySnapshot& snapshot) {
  if (closed_ || !map_) throw VornError("Box has already been closed.");
  if (snapshot.loadInto(*index_, map_->data())) {
    damageInFile_ = snapshot.damaged();
    return;
  }
  // The snapshot's entries could not be used after all: the whole file is
  // walked, as an open without a snapshot does, and its keys kept again at
  // the close.
  try {
    walkFrom(0, writeOffset_);
  } catch (...) {
    index_->clear();
    throw;
  }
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
  // The new mapping reads what the file holds now: a cut made meanwhile is
  // found here rather than read as zeros.
  if (file_->size() < expectedLength()) cutFound_ = true;
  std::unique_ptr<FileMapping> next = file_->map(mappingSizeFor(fileSize), false);
  const uint8_t* oldBase = map_->data();
  const bool ownBuffers = !options_.cipher;
  index_->forEachStoredFrame([&](StoredFrame& frame) {
    if (isMapped(frame.value)) {
      frame.value.data = next->data() + (frame.value.data - oldBase);
    } else if (ownBuffers && frame.value.owner && !frame.deleted && frame.offset >= 0 &&
               frame.length && frame.offset + *frame.length <= writeOffset_) {
      // Written while an earlier remap failed: its bytes are in the file.
      frame.value.data = next->data() + frame.offset + *frame.length - 4 - frame.value.size;
      frame.value.owner.reset();
    }
  });
  index_->setMapped(next->data());
  retire(std::exchange(map_, std::move(next)));
  faultsSeen_ = map_->faults();
}

bool FileBoxStorage::tryRemap() {
  try {
    remap(writeOffset_);
    return true;
  } catch (const std::exception& e) {
    // The write is stored; the values just written keep their own buffers.
    if (!remapFailureLogged_) {
      remapFailureLogged_ = true;
      writeLog(options_.log, "Could not map " + path_ + " further (" + e.what() +
                                 "); values are kept in memory until a later write maps it.");
    }
    return false;
  }
}

void FileBoxStorage::retire(std::unique_ptr<FileMapping> mapping) {
#ifndef NDEBUG
  if (mapping) {
    mapping->revokeAccess();
    retired_.push_back(std::move(mapping));
  }
#else
  mapping.reset();
#endif
}

void FileBoxStorage::settle(StoredFrame& frame) {
  if (options_.cipher || !map_ || frame.offset < 0 || !frame.length || frame.deleted) return;
  const int64_t end = frame.offset + *frame.length;
  if (end > writeOffset_) return;
  if (static_cast<uint64_t>(end) > map_->size() && !tryRemap()) return;
  // The value field ends where the CRC begins; a frame written here holds
  // exactly its encoded value there.
  frame.value.data = map_->data() + end - 4 - frame.value.size;
  frame.value.owner.reset();
}

void FileBoxStorage::releasePages(const uint8_t* from, const uint8_t* to) {
  if (!map_ || map_->data() == nullptr || from >= to) return;
  const uint8_t* base = map_->data();
  if (from < base || to > base + map_->size()) return;
  map_->release(static_cast<size_t>(from - base), static_cast<size_t>(to - from));
}

void FileBoxStorage::fetchPages(const uint8_t* from, const uint8_t* to) {
  if (!map_ || map_->data() == nullptr) return;
  // Only bytes the file holds: a page beyond its end cannot be mapped.
  const uint8_t* base = map_->data();
  from = std::max(from, base);
  to = std::min(to, base + writeOffset_);
  if (from < to) map_->fetch(static_cast<size_t>(from - base), static_cast<size_t>(to - from));
}

bool FileBoxStorage::changedOutside(bool checkLength) {
  if (closed_ || !map_) return false;
  if (cutFound_ || map_->faults() != faultsSeen_) return true;
  if (index_ != nullptr && index_->baseBroken()) return true;
  // Committed bytes still waiting to be written again (kept_) are not a cut.
  return checkLength && file_ && file_->size() < expectedLength();
}

bool FileBoxStorage::holdsUpTo(int64_t end) {
  constexpr int64_t kPage = 4096;
  if (end <= (expectedLength() & ~(kPage - 1)) || closed_ || !file_) return true;
  try {
    if (file_->size() >= end) return true;
  } catch (const std::exception&) {
    // A file whose length cannot be read is no file to read from.
  }
  cutFound_ = true;
  return false;
}

void FileBoxStorage::reload(KeyIndex& index) {
  const bool snapshotDamaged = index.baseBroken();
  if (snapshotDamaged) {
    snapshotBroken_ = true;
    writeLog(options_.log, "The keys kept beside " + path_ +
                               " are damaged: the box is loaded from its file again.");
  } else {
    writeLog(options_.log, "The box file " + path_ +
                               " changed while the box was open (cut short, or not readable): "
                               "the box is loaded from it again.");
  }
  // The records whose frames the file no longer holds are gone.
  int64_t size = -1;
  int64_t gone = 0;
  try {
    size = file_->size();
  } catch (const std::exception&) {
  }
  const bool cut = size >= 0 && size < expectedLength();
  if (cut) {
    const auto count = [&](int64_t offset, int64_t length) {
      if (offset >= 0 && offset + length > size) ++gone;
    };
    index.forEachStoredFrame([&](StoredFrame& frame) {
      if (frame.length) count(frame.offset, *frame.length);
    });
    // The key snapshot's frames that no read has reached, when it can
    // still be read.
    if (!snapshotDamaged) {
      try {
        index.forEachUnmadeFrame(count);
      } catch (const std::exception&) {
      }
    }
    // Its key snapshot describes the longer file: the cut is reported here.
    removeSnapshot();
  }
  compaction_.reset();
  cutPending_ = false;
  cutFound_ = false;
  index.clear();
  retire(std::move(map_));
  load(index);
  if (cut) reportDamage(DamageReport::Kind::kCutShort, gone, {});
}

void FileBoxStorage::removeSnapshot() noexcept {
  try {
    const std::string snapshot = KeySnapshot::pathFor(path_);
    if (fs_.exists(snapshot)) fs_.remove(snapshot);
  } catch (const std::exception& e) {
    try {
      writeLog(options_.log, "Could not remove the key snapshot of " + path_ + ": " + e.what());
    } catch (...) {
    }
  }
}

bool FileBoxStorage::looksLikeForeignKey(const uint8_t* start, size_t held, int64_t size) const {
  // A crash can only cut the last frame short; a complete first frame that
  // fails its checksum under a cipher was written under another key.
  if (!options_.cipher || held < 4) return false;
  const uint32_t first = load32(start);
  return first >= 8 && first <= size;
}

void FileBoxStorage::recover(const FrameLoader::Result& damage, int64_t size) {
  writeLog(options_.log, "Recovering corrupted box.");
  for (const FrameLoader::Span& span : damage.damaged) {
    const std::string kept = keepAsideQuietly(span.offset, span.length);
    index_->addDeleted(1);  // dead bytes that a compaction takes out
    damageInFile_ = true;
    reportDamage(DamageReport::Kind::kSetAside,
                 countFrames(map_->data() + span.offset, static_cast<size_t>(span.length)), kept);
  }
  if (damage.tailAt < 0) {
    writeOffset_ = size;
    return;
  }
  // The frames behind damage are whole and may be worth saving by hand.
  const std::string kept = keepAside(damage.tailAt, size - damage.tailAt);
  if (kept.empty()) {
    writeLog(options_.log, "No room to keep the " + std::to_string(size - damage.tailAt) +
                               " damaged bytes from offset " + std::to_string(damage.tailAt) +
                               " of " + path_ + " beside it: they are cut off without a copy.");
  }
  reportDamage(DamageReport::Kind::kSetAside,
               countFrames(map_->data() + damage.tailAt, static_cast<size_t>(size - damage.tailAt)),
               kept);
  file_->truncate(damage.tailAt);
  syncFile();
  writeOffset_ = damage.tailAt;
}

std::string FileBoxStorage::keepAside(int64_t offset, int64_t length) {
  const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  std::string keptPath;
  std::unique_ptr<File> kept;
  const auto noRoom = [](const std::system_error& e) {
    return e.code() == std::errc::no_space_on_device || e.code().value() == EDQUOT ||
           e.code() == std::errc::file_too_large;
  };
  for (int64_t stamp = now;; ++stamp) {
    keptPath = path_ + ".damaged-" + std::to_string(stamp);
    try {
      kept = fs_.create(keptPath);
      break;
    } catch (const std::system_error& e) {
      if (noRoom(e)) return {};
      if (e.code() != std::errc::file_exists || stamp - now > 1000) throw;
    }
  }
  try {
    std::vector<uint8_t> chunk(static_cast<size_t>(std::min<int64_t>(length, kCopyChunk)));
    for (int64_t done = 0; done < length;) {
      const size_t n = file_->readAt(
          chunk.data(), static_cast<size_t>(std::min<int64_t>(length - done, chunk.size())),
          offset + done);
      if (n == 0) break;
      writeFullyAt(*kept, chunk.data(), n, done, keptPath);
      done += static_cast<int64_t>(n);
    }
    kept->sync();
    kept.reset();
    fs_.syncDirectory(folderOf(path_));
  } catch (const std::system_error& e) {
    kept.reset();
    try {
      fs_.remove(keptPath);
    } catch (...) {
    }
    if (noRoom(e)) return {};
    throw;
  }
  writeLog(options_.log, "Kept the " + std::to_string(length) + " bytes from offset " +
                             std::to_string(offset) + " of " + path_ + " in " + keptPath + ".");
  return keptPath;
}

std::string FileBoxStorage::keepAsideQuietly(int64_t offset, int64_t length) noexcept {
  try {
    std::string kept = keepAside(offset, length);
    if (!kept.empty()) return kept;
    writeLog(options_.log, "No room to keep the " + std::to_string(length) +
                               " damaged bytes from offset " + std::to_string(offset) + " of " +
                               path_ + " beside it.");
  } catch (const std::exception& e) {
    try {
      writeLog(options_.log, "Could not keep the damaged bytes from offset " +
                                 std::to_string(offset) + " of " + path_ + ": " + e.what());
    } catch (...) {
    }
  }
  return {};
}

void FileBoxStorage::reportDamage(DamageReport::Kind kind, int64_t records,
                                  const std::string& keptIn) noexcept {
  try {
    DamageReport report{.kind = kind, .box = boxName(), .boxFile = path_, .records = records,
                        .keptIn = keptIn};
    writeLog(options_.log, describe(report));
    if (options_.damage) options_.damage(report);
  } catch (...) {
    // A report that cannot be made changes nothing in the box.
  }
}

void FileBoxStorage::keepDamaged(const StoredFrame& frame) {
  if (closed_ || !file_ || frame.offset < 0 || !frame.length) return;
  try {
    writeLog(options_.log, "Recovering corrupted box.");
  } catch (...) {
  }
  damageInFile_ = true;
  snapshotFits_ = false;
  if (!keptAside_.insert(frame.offset).second) return;
  reportDamage(DamageReport::Kind::kSetAside, 1, keepAsideQuietly(frame.offset, *frame.length));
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
      syncFile();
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
  snapshotFits_ = false;
  if (replaced_) shrinkReplaced();
}

void FileBoxStorage::syncCut() noexcept {
  try {
    syncFile();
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
    if (journal_) journal_->finishReplay();
    writeKept();
    if (!compaction_) {
      std::vector<Compaction::Span> frames;
      index.forEachStoredFrame([&frames](StoredFrame& frame) {
        if (frame.offset >= 0 && frame.length) {
          frames.push_back({frame.offset, static_cast<int64_t>(*frame.length)});
        }
      });
      index.forEachUnmadeFrame(
          [&frames](int64_t offset, int64_t length) { frames.push_back({offset, length}); });
      compaction_ =
          std::make_unique<Compaction>(fs_, path_, *file_, std::move(frames), writeOffset_,
                                       options_.cipher ? options_.cipher->keyChecksum() : 0);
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
  // Every frame the box reaches must have been copied, or left out as
  // damaged; check before the box file is replaced, while giving up still
  // loses nothing.
  std::vector<std::pair<StoredFrame*, int64_t>> moved;
  std::vector<std::pair<BoxKey, int64_t>> damaged;
  moved.reserve(index.length());
  index.forEachStoredFrame([&](StoredFrame& frame) {
    if (frame.offset < 0) return;
    const int64_t offset = compaction->newOffset(frame.offset);
    if (offset >= 0) {
      moved.emplace_back(&frame, offset);
    } else if (compaction->wasDropped(frame.offset)) {
      damaged.emplace_back(frame.key, frame.offset);
    } else {
      throw std::logic_error("compaction missed the frame at offset " +
                             std::to_string(frame.offset));
    }
  });
  index.forEachUnmadeFrame([&](int64_t offset, int64_t) {
    if (compaction->newOffset(offset) < 0 && !compaction->wasDropped(offset)) {
      throw std::logic_error("compaction missed the frame at offset " + std::to_string(offset));
    }
  });
  if (!compaction->dropped().empty()) {
    writeLog(options_.log, "Recovering corrupted box.");
    for (const Compaction::Span& span : compaction->dropped()) {
      // A frame a read found damaged was kept and reported then.
      if (keptAside_.count(span.offset) != 0) continue;
      reportDamage(DamageReport::Kind::kSetAside, 1, keepAsideQuietly(span.offset, span.length));
    }
  }
  std::unique_ptr<FileMapping> newMap =
      compaction->file().map(mappingSizeFor(compaction->length()), false);
  replaced_.reset();
  replacedSize_ = writeOffset_;
  replaced_ = std::exchange(file_, compaction->replace());
  // Values read from the old file are read from the new one, where their
  // frames now lie, checked on the way; then the old file is unmapped
  // before its blocks go.
  const uint8_t* oldBase = map_->data();
  for (const auto& [frame, offset] : moved) {
    if (isMapped(frame->value)) {
      frame->value.data = newMap->data() + offset + (frame->value.data - (oldBase + frame->offset));
    }
    if (frame->value.frameCheck == FrameCheck::kPending)
      frame->value.frameCheck = FrameCheck::kHeld;
    frame->offset = offset;
  }
  for (const auto& [key, offset] : damaged) index.dropFrameAt(key, offset, false);
  index.moveUnmadeFrames([&](int64_t offset) { return compaction->newOffset(offset); });
  index.setMapped(newMap->data());
  retire(std::exchange(map_, std::move(newMap)));
  faultsSeen_ = map_->faults();
  writeOffset_ = compaction->length();
  cutPending_ = false;
  damageInFile_ = false;
  snapshotFits_ = false;
  keptAside_.clear();
}

void FileBoxStorage::syncFolder() {
  folderSyncPending_ = true;
  fs_.syncDirectory(folderOf(path_));
  folderSyncPending_ = false;
}

void FileBoxStorage::writeSnapshot() noexcept {
  // Only a box loaded whole, whose file holds what the index says.
  if (!loaded_ || snapshotFits_ || overlayPending_ || options_.cipher ||
      !options_.recoverCorruption || !file_ ||
      !map_ || cutPending_ || index_ == nullptr || index_->pendingWrites() > 0 ||
      map_->faults() != faultsSeen_ || !index_->defaultOrder() || index_->baseBroken()) {
    return;
  }
  try {
    if (file_->size() != writeOffset_) return;
    // The snapshot may only describe bytes that are durable.
    if (!options_.syncWrites || unsynced_) syncFile();
    KeySnapshot::write(fs_, path_, *file_, *index_, writeOffset_, damageInFile_);
    snapshotFits_ = true;
    snapshotBroken_ = false;
  } catch (const std::exception& e) {
    try {
      writeLog(options_.log, "Could not keep the keys of " + path_ + " for the next open: " + e.what());
    } catch (...) {
    }
  }
}

void FileBoxStorage::close() {
  if (closed_) return;
  // The journal's checkpoint makes the box file durable before its keys
  // are kept for the next open.
  if (journal_) {
    journal_->release(*this, true);
    journal_.reset();
  }
  writeSnapshot();
  closed_ = true;
  compaction_.reset();
  replaced_.reset();
  map_.reset();
  retired_.clear();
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
  // Nothing is written in the folder before the journal's committed
  // batches are in place (DiskFullError while there is no room for them).
  if (journal_) journal_->finishReplay();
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
  snapshotFits_ = false;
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
  if (unsynced_ && options_.syncWrites) syncFile();
  unsynced_ = false;
}

void FileBoxStorage::syncFile() {
  if (syncFailed_ && journal_) {
    // The bytes written before the failed sync may be gone from the
    // system's cache of the file: what the journal holds is written again.
    for (const GroupJournal::CommittedBatch& batch : journal_->committedBatches(boxName())) {
      writeFullyAt(*file_, batch.bytes.data(), batch.bytes.size(), batch.offset, path_);
    }
  }
  try {
    file_->sync();
  } catch (...) {
    syncFailed_ = true;
    throw;
  }
  syncFailed_ = false;
}

std::string FileBoxStorage::boxName() const {
  std::string name = std::filesystem::path(path_).filename().string();
  if (name.ends_with(".vorn")) name.resize(name.size() - 5);
  return name;
}

}  // namespace vorn
