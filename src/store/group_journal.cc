#include "store/group_journal.h"

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <system_error>
#include <utility>

#include "store/crc32.h"
#include "store/file_box_storage.h"
#include "store/file_system.h"
#include "store/little_endian.h"
#include "store/vorn_error.h"

namespace vorn {
namespace {

constexpr char kHeaderMagic[4] = {'V', 'G', 'R', 'J'};
constexpr char kRecordMagic[4] = {'V', 'G', 'R', 'P'};
// magic, epoch, CRC.
constexpr size_t kHeaderSize = 4 + 8 + 4;
// length, magic, epoch, part count and CRC.
constexpr size_t kRecordOverhead = 4 + 4 + 8 + 4 + 4;

}  // namespace

GroupJournal::GroupJournal(FileSystem& fs, std::string folder, Options options)
    : fs_(fs), folder_(std::move(folder)), options_(std::move(options)) {}

GroupJournal::~GroupJournal() {
  if (!owned()) return;
  file_.reset();
  try {
    lock_->releaseAndDelete();
  } catch (...) {
  }
}

bool GroupJournal::acquire() {
  if (owned()) return true;
  try {
    lock_ = fs_.lock(folder_ + "/" + kLockName);
  } catch (const std::system_error& e) {
    if (e.code() == std::errc::operation_would_block) return false;
    throw;
  }
  try {
    replay();
  } catch (...) {
    file_.reset();
    std::unique_ptr<FileLock> lock = std::move(lock_);
    try {
      lock->releaseAndDelete();
    } catch (...) {
    }
    throw;
  }
  return true;
}

std::vector<uint8_t> GroupJournal::encodeRecord(const std::vector<Part>& parts, uint64_t epoch) {
  std::vector<uint8_t> out;
  size_t size = kRecordOverhead;
  for (const Part& part : parts) size += 1 + part.box.size() + 8 + 4 + part.bytes.size();
  if (size > UINT32_MAX) throw VornError("A group write is too large for one journal record.");
  out.reserve(size);
  put32(out, static_cast<uint32_t>(size));
  out.insert(out.end(), kRecordMagic, kRecordMagic + 4);
  put64(out, epoch);
  put32(out, static_cast<uint32_t>(parts.size()));
  for (const Part& part : parts) {
    if (part.box.empty() || part.box.size() > 255) {
      throw VornError("A box name of a group write must hold 1 to 255 bytes.");
    }
    out.push_back(static_cast<uint8_t>(part.box.size()));
    out.insert(out.end(), part.box.begin(), part.box.end());
    put64(out, static_cast<uint64_t>(part.offset));
    put32(out, static_cast<uint32_t>(part.bytes.size()));
    out.insert(out.end(), part.bytes.begin(), part.bytes.end());
  }
  put32(out, crc32(out.data(), out.size()));
  return out;
}

std::vector<std::vector<GroupJournal::Batch>> GroupJournal::decodeRecords(
    const std::vector<uint8_t>& bytes) {
  std::vector<std::vector<Batch>> records;
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kHeaderMagic, 4) != 0 ||
      crc32(bytes.data(), 12) != load32(bytes.data() + 12)) {
    return records;
  }
  const uint64_t epoch = load64(bytes.data() + 4);
  size_t at = kHeaderSize;
  while (bytes.size() - at >= kRecordOverhead) {
    const uint8_t* record = bytes.data() + at;
    const uint32_t length = load32(record);
    if (length < kRecordOverhead || length > bytes.size() - at) break;
    if (std::memcmp(record + 4, kRecordMagic, 4) != 0 || load64(record + 8) != epoch) break;
    if (crc32(record, length - 4) != load32(record + length - 4)) break;
    const uint32_t count = load32(record + 16);
    std::vector<Batch> batches;
    size_t p = 20;
    const size_t end = length - 4;
    bool whole = true;
    for (uint32_t i = 0; i < count && whole; ++i) {
      if (end - p < 1) {
        whole = false;
        break;
      }
      const size_t nameLength = record[p++];
      if (end - p < nameLength + 12) {
        whole = false;
        break;
      }
      Batch batch;
      batch.box.assign(reinterpret_cast<const char*>(record + p), nameLength);
      p += nameLength;
      batch.offset = static_cast<int64_t>(load64(record + p));
      const uint32_t size = load32(record + p + 8);
      p += 12;
      if (end - p < size || batch.offset < 0) {
        whole = false;
        break;
      }
      batch.bytes.assign(record + p, record + p + size);
      p += size;
      batches.push_back(std::move(batch));
    }
    // A record whose CRC matches but whose parts do not add up was not
    // written by this journal: nothing from it on is trusted.
    if (!whole || p != end) break;
    records.push_back(std::move(batches));
    at += length;
  }
  return records;
}

size_t GroupJournal::committedRecords(const std::vector<uint8_t>& file) { return decodeRecords(file).size(); }

void GroupJournal::replay() {
  const std::string path = folder_ + "/" + kFileName;
  if (!fs_.exists(path)) return;  // made by the first group
  file_ = fs_.open(path);
  const int64_t size = file_->size();
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (size > 0 && file_->readAt(bytes.data(), bytes.size(), 0) != bytes.size()) {
    throw std::system_error(EIO, std::generic_category(), "read " + path + " (cut short)");
  }
  const bool headed = size >= static_cast<int64_t>(kHeaderSize) &&
                      std::memcmp(bytes.data(), kHeaderMagic, 4) == 0 &&
                      crc32(bytes.data(), 12) == load32(bytes.data() + 12);
  if (!headed) {
    // Never a header, or one cut short while an epoch began (the boxes were
    // durable by then): nothing in the file counts.
    reset(1);
    return;
  }
  epoch_ = load64(bytes.data() + 4);
  end_ = static_cast<int64_t>(kHeaderSize);
  std::vector<std::vector<Batch>> records = decodeRecords(bytes);
  if (records.empty()) return;
  try {
    putInPlace(records);
  } catch (const std::system_error& e) {
    if (!isNoRoom(e)) throw;
    pending_ = std::move(records);
    writeLog(options_.log, "Group journal: no room to complete the committed writes in " + folder_ + " (" +
                               e.what() +
                               "); the boxes open with them in memory, and writes wait until there is room.");
  }
}

void GroupJournal::putInPlace(const std::vector<std::vector<Batch>>& records) {
  // The boxes the journal names are held by nobody (their last holder also
  // held this lock), or open here with the batches in memory only (see
  // holders_); the others are locked while their files are put right.
  struct Target {
    std::unique_ptr<FileLock> lock;
    std::unique_ptr<File> owned;
    File* file = nullptr;
    bool modified = false;
  };
  std::map<std::string, Target> targets;
  const auto release = [&targets] {
    for (auto& [name, target] : targets) {
      target.owned.reset();
      if (target.lock) {
        try {
          target.lock->releaseAndDelete();
        } catch (...) {
        }
      }
    }
  };
  try {
    for (const auto& record : records) {
      for (const Batch& batch : record) {
        auto [it, isNew] = targets.try_emplace(batch.box);
        Target& target = it->second;
        const std::string boxPath = folder_ + "/" + batch.box + ".vorn";
        if (isNew) {
          const auto holder = holders_.find(batch.box);
          if (holder != holders_.end()) {
            target.file = &holder->second->boxFile();
          } else {
            target.lock = fs_.lock(folder_ + "/" + batch.box + ".lock");
            if (fs_.exists(boxPath)) target.owned = fs_.open(boxPath);
            target.file = target.owned.get();
          }
        }
        if (target.file == nullptr) {
          writeLog(options_.log, "Group journal: the box file " + boxPath +
                                     " is missing; its committed batch is not replayed.");
          reportLost(batch, boxPath);
          continue;
        }
        const int64_t fileSize = target.file->size();
        const auto length = static_cast<int64_t>(batch.bytes.size());
        if (fileSize < batch.offset) {
          writeLog(options_.log, "Group journal: " + boxPath + " is shorter than a committed batch's offset " +
                                     std::to_string(batch.offset) + "; that batch is not replayed.");
          reportLost(batch, boxPath);
          continue;
        }
        bool held = fileSize >= batch.offset + length;
        if (held && length > 0) {
          std::vector<uint8_t> present(batch.bytes.size());
          held = target.file->readAt(present.data(), present.size(), batch.offset) == present.size() &&
                 present == batch.bytes;
        }
        if (held) continue;
        writeFullyAt(*target.file, batch.bytes.data(), batch.bytes.size(), batch.offset, boxPath);
        target.file->truncate(batch.offset + length);
        target.modified = true;
      }
    }
    for (auto& [name, target] : targets) {
      if (target.modified && options_.syncWrites) target.file->sync();
    }
  } catch (...) {
    release();
    throw;
  }
  size_t replayed = 0;
  for (auto& [name, target] : targets) {
    if (target.modified) ++replayed;
  }
  release();
  if (replayed > 0) {
    writeLog(options_.log, "Group journal: completed the committed writes of " + std::to_string(replayed) +
                               " box file(s) in " + folder_ + ".");
  }
  empty();
}

void GroupJournal::finishReplay() {
  if (pending_.empty()) return;
  try {
    putInPlace(pending_);
  } catch (const std::system_error& e) {
    if (isNoRoom(e)) throw DiskFullError(e.code());
    throw;
  }
  pending_.clear();
  std::map<std::string, FileBoxStorage*> holders = std::move(holders_);
  holders_.clear();
  for (auto& [name, storage] : holders) storage->replayed();
}

std::vector<GroupJournal::CommittedBatch> GroupJournal::pendingBatches(const std::string& box) const {
  std::vector<CommittedBatch> out;
  for (const auto& record : pending_) {
    for (const Batch& batch : record) {
      if (batch.box == box) out.push_back({batch.offset, batch.bytes});
    }
  }
  return out;
}

void GroupJournal::holdPending(const std::string& box, FileBoxStorage& storage) { holders_[box] = &storage; }

void GroupJournal::reportLost(const Batch& batch, const std::string& boxPath) noexcept {
  try {
    // A replay tried again (no room the first time) reports nothing twice.
    if (!lostReported_.emplace(batch.box, batch.offset).second) return;
    const DamageReport report{.kind = DamageReport::Kind::kCutShort,
                              .box = batch.box,
                              .boxFile = boxPath,
                              .records = countFrames(batch.bytes.data(), batch.bytes.size()),
                              .keptIn = {}};
    writeLog(options_.log, describe(report));
    if (options_.damage) options_.damage(report);
  } catch (...) {
    // A report that cannot be made changes nothing in the replay.
  }
}

void GroupJournal::reset(uint64_t epoch) {
  file_->truncate(0);
  epoch_ = epoch - 1;
  empty();
}

void GroupJournal::empty() {
  std::vector<uint8_t> header(kHeaderMagic, kHeaderMagic + 4);
  put64(header, epoch_ + 1);
  put32(header, crc32(header.data(), header.size()));
  const std::string path = folder_ + "/" + kFileName;
  headerUnsure_ = true;
  writeFullyAt(*file_, header.data(), header.size(), 0, path);
  // A file that one large group made large is not kept at that size.
  if (file_->size() > 4 * static_cast<int64_t>(std::max<size_t>(options_.checkpointBytes, 1 << 20))) {
    file_->truncate(static_cast<int64_t>(kHeaderSize));
  }
  if (options_.syncWrites) file_->sync();
  headerUnsure_ = false;
  ++epoch_;
  end_ = static_cast<int64_t>(kHeaderSize);
  cutPending_ = false;
}

void GroupJournal::commit(const std::vector<Part>& parts) {
  if (!owned()) {
    throw std::system_error(EWOULDBLOCK, std::generic_category(),
                            "group journal of " + folder_ + " (held by another process)");
  }
  const std::string path = folder_ + "/" + kFileName;
  if (!file_) {
    file_ = fs_.exists(path) ? fs_.open(path) : fs_.create(path);
    reset(epoch_ + 1);
    // The record's sync keeps its bytes; the folder keeps the file's name.
    if (options_.syncWrites) fs_.syncDirectory(folder_);
  }
  // Only records written after a durable header count.
  if (headerUnsure_) empty();
  const std::vector<uint8_t> record = encodeRecord(parts, epoch_);
  if (cutPending_) {
    file_->truncate(end_);
    cutPending_ = false;
  }
  try {
    writeFullyAt(*file_, record.data(), record.size(), end_, path);
    if (options_.syncWrites) file_->sync();
  } catch (...) {
    // The record must not count at the next open: cut it off again.
    try {
      file_->truncate(end_);
      if (options_.syncWrites) file_->sync();
    } catch (...) {
      cutPending_ = true;
    }
    throw;
  }
  end_ += static_cast<int64_t>(record.size());
  for (const Part& part : parts) written_.insert(part.storage);
}

void GroupJournal::afterCommit() noexcept {
  if (end_ - static_cast<int64_t>(kHeaderSize) < static_cast<int64_t>(options_.checkpointBytes)) return;
  try {
    checkpoint();
  } catch (const std::exception& e) {
    try {
      writeLog(options_.log, "Group journal: could not empty " + folder_ + "/" + kFileName + ": " +
                                 e.what() + " It is tried again after a later group.");
    } catch (...) {
    }
  } catch (...) {
  }
}

void GroupJournal::checkpoint() {
  // Records still waiting to be put in place are never emptied.
  if (!owned() || !file_ || !pending_.empty()) return;
  for (FileBoxStorage* storage : written_) storage->makeDurable();
  written_.clear();
  if (keepForReplay_ || (end_ == static_cast<int64_t>(kHeaderSize) && !headerUnsure_)) return;
  empty();
}

std::vector<GroupJournal::CommittedBatch> GroupJournal::committedBatches(const std::string& box) {
  std::vector<CommittedBatch> out;
  if (!file_ || end_ <= static_cast<int64_t>(kHeaderSize)) return out;
  std::vector<uint8_t> bytes(static_cast<size_t>(end_));
  if (file_->readAt(bytes.data(), bytes.size(), 0) != bytes.size()) {
    throw std::system_error(EIO, std::generic_category(),
                            "read " + folder_ + "/" + kFileName + " (cut short)");
  }
  for (auto& record : decodeRecords(bytes)) {
    for (Batch& batch : record) {
      if (batch.box == box) out.push_back({batch.offset, std::move(batch.bytes)});
    }
  }
  return out;
}

void GroupJournal::release(FileBoxStorage& storage, bool closing) {
  std::erase_if(holders_, [&storage](const auto& entry) { return entry.second == &storage; });
  if (written_.count(&storage) == 0) return;
  if (!closing) {
    checkpoint();
    return;
  }
  std::string error;
  try {
    checkpoint();
    return;
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = "unknown error";
  }
  keepForReplay_ = true;
  written_.erase(&storage);
  writeLog(options_.log, "Group journal: a box file closed before its committed writes were durable (" +
                             error + "); they are completed at the next open.");
}

std::shared_ptr<GroupJournal> GroupJournals::forFolder(const std::string& folder) {
  std::shared_ptr<GroupJournal> journal = journals_[folder].lock();
  if (!journal) {
    journal = std::make_shared<GroupJournal>(fs_, folder, options_);
    journals_[folder] = journal;
  }
  journal->acquire();
  return journal;
}

}  // namespace vorn
