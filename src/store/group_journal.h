// GroupJournal: the commit point of writes that span several boxes of one
// folder (group_write.h), kept in the file "_group_journal.vornj" beside
// the box files, under the lock "_group_journal.lock".
//
// A group is committed by appending one record to the journal and making it
// durable: after that the group is stored, whatever happens next. Its
// batches are then appended to the box files as ordinary frames, without a
// sync of their own. Box files keep their format: a reader that knows
// nothing of the journal reads every box.
//
// File (integers little-endian): a header, then records.
//   header  magic "VGRJ", epoch u64, CRC-32 of those 12 bytes
//   record  length  u32  the record's bytes, this field and the CRC included
//           magic   4    "VGRP"
//           epoch   u64  the header's epoch when it was written
//           parts   u32  the number of boxes written
//           then per box:
//             name    u8 n, then n bytes (the box's lower-cased name)
//             offset  u64  where the batch starts in the box file
//             size    u32  the batch's length, then its bytes: the frames
//                          exactly as they are appended to the box file
//           crc     u32  CRC-32 of every byte of the record before it
// The committed records are those of the header's epoch from the header
// on, up to the first record that is cut short, fails its CRC or carries
// another epoch (a crash while it was written, or a record of an earlier
// epoch that the journal has not overwritten yet). Emptying the journal
// writes the header with the next epoch: the file's blocks are reused, so
// a record's sync only writes data, as appending to a longer file would not.
//
// Replay: the first open of a box in the folder takes the journal's lock
// and, before any box file is loaded, puts every committed batch in place:
// a batch whose bytes the box file already holds at its offset is left
// alone; otherwise its bytes are written there and the file is cut after
// them (nothing beyond them was ever acknowledged: any later write to that
// box would have synced these bytes first). Then the box files are synced
// and the journal emptied. A crash during replay leaves the journal as it
// was, and the next open replays again.
//
// A failed sync: after a sync of a box file fails, the system may have
// dropped the pages it could not write, so the retried sync can succeed
// with nothing written; the box file asks for its committed batches
// (committedBatches) and writes them again before its next sync, and the
// journal is emptied only after that sync. A failed sync of the journal's
// header leaves the epoch in doubt: the header is written and synced again
// before the next record.
//
// No room: when the replay cannot write for want of room (a full disk, a
// quota, the file-size limit), the journal keeps its records and its lock,
// and the boxes open with the batches that are not in their files applied
// in memory only (pendingBatches); every write in the folder first tries
// the replay again (finishReplay) and is refused with DiskFullError ("the
// disk is full") while there is still no room. A checkpoint never empties
// the journal meanwhile.
//
// Checkpoint: once the box files written since the last checkpoint are
// durable, the journal is emptied. That happens when the journal passes a
// size (so it stays small), before a box written through it gives up its
// file (a compaction's switch, a close), and when the engine closes.
// Invariant: the journal names only boxes that its holder has open, and
// their files as they are now (offsets stay valid).
//
// One engine holds the journal of a folder at a time; an engine that cannot
// take the lock (another process has it) neither replays nor writes groups
// in that folder, and takes it later when it comes free.
//
// Single-threaded, synchronous.
#ifndef SORVANTA_STORE_GROUP_JOURNAL_H_
#define SORVANTA_STORE_GROUP_JOURNAL_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "store/damage_report.h"
#include "store/log_sink.h"

namespace vorn {

class File;
class FileBoxStorage;
class FileLock;
class FileSystem;

class GroupJournal {
 public:
  static constexpr const char* kFileName = "_group_journal.vornj";
  static constexpr const char* kLockName = "_group_journal.lock";

  struct Options {
    // Make each committed record (and each checkpoint) durable.
    bool syncWrites = true;
    // A journal past this size is emptied after the group that passed it.
    size_t checkpointBytes = size_t{1} << 20;
    LogSink log;
    // Told of committed batches that a replay cannot put back (their box
    // file is missing or shorter than where they begin).
    DamageSink damage;
  };

  // One box's batch in a group.
  struct Part {
    std::string box;  // lower-cased name
    FileBoxStorage* storage;
    int64_t offset;  // where the batch starts in the box file
    std::span<const uint8_t> bytes;
  };

  // folder holds the box files; fs must outlive the journal.
  GroupJournal(FileSystem& fs, std::string folder, Options options);
  // Lets go of the lock (the file stays, for its blocks to be reused).
  ~GroupJournal();
  GroupJournal(const GroupJournal&) = delete;
  GroupJournal& operator=(const GroupJournal&) = delete;

  // Takes the lock when nobody holds it and replays what the journal holds.
  // Gives whether this journal holds the lock. Throws when the replay
  // fails (the journal then stays as it was, and the lock is let go).
  bool acquire();
  bool owned() const { return lock_ != nullptr; }

  // The commit point of a group: appends the record of parts and makes it
  // durable. Throws (owning nothing, or a failed write or sync) with the
  // journal as it was before. Afterwards the parts' storages count as
  // written through the journal until the next checkpoint.
  void commit(const std::vector<Part>& parts);
  // After the committed batches are appended: empties the journal when it
  // has grown past its size. Never throws; a failure is logged and tried
  // again after a later group.
  void afterCommit() noexcept;
  // Makes every box file written through the journal durable, then empties
  // the journal. Throws when a box file cannot be made durable (the
  // journal keeps its records).
  void checkpoint();
  // storage is about to give up its box file (closing, or switching to a
  // compacted one): when the journal names it, checkpoint. Closing, a
  // failed checkpoint is logged and the journal is kept for the next open's
  // replay (no later checkpoint empties it); switching, it throws.
  void release(FileBoxStorage& storage, bool closing);

  const std::string& folder() const { return folder_; }

  // A committed batch of one box: where it starts in the box file, and its
  // bytes.
  struct CommittedBatch {
    int64_t offset;
    std::vector<uint8_t> bytes;
  };
  // The batches of box (lower-cased name) that the journal holds, in commit
  // order. Throws when the journal file cannot be read.
  std::vector<CommittedBatch> committedBatches(const std::string& box);

  // Whether committed batches wait to be put in place (see No room).
  bool replayPending() const { return !pending_.empty(); }
  // The waiting batches of box, in commit order.
  std::vector<CommittedBatch> pendingBatches(const std::string& box) const;
  // storage holds box open with its waiting batches in memory: the replay
  // writes them through its file, and tells it once they are in place
  // (FileBoxStorage::replayed). Until then, or until release().
  void holdPending(const std::string& box, FileBoxStorage& storage);
  // Puts the waiting batches in place and empties the journal; nothing when
  // none wait. Throws DiskFullError while there is no room, or the error
  // that stopped it; the batches wait on then.
  void finishReplay();

  // The number of committed records in the bytes of a journal file.
  static size_t committedRecords(const std::vector<uint8_t>& file);

 private:
  struct Batch {
    std::string box;
    int64_t offset;
    std::vector<uint8_t> bytes;
  };
  static std::vector<uint8_t> encodeRecord(const std::vector<Part>& parts, uint64_t epoch);
  // The committed records of a journal file's bytes (none without a valid
  // header).
  static std::vector<std::vector<Batch>> decodeRecords(const std::vector<uint8_t>& file);
  void replay();
  // Writes every batch of records that its box file does not hold at its
  // offset, cuts the file after it, syncs, and empties the journal. Throws
  // with the journal kept when it cannot.
  void putInPlace(const std::vector<std::vector<Batch>>& records);
  // Reports a committed batch that the replay cannot put back: its box file
  // is missing or was cut short before it. Never fails.
  void reportLost(const Batch& batch, const std::string& boxPath) noexcept;
  // Starts a new epoch (making it durable): every record so far is void.
  void empty();
  // Makes the journal file a header of a new epoch and nothing else.
  void reset(uint64_t epoch);

  FileSystem& fs_;
  std::string folder_;
  Options options_;
  std::unique_ptr<FileLock> lock_;
  std::unique_ptr<File> file_;
  uint64_t epoch_ = 0;
  int64_t end_ = 0;  // where the next record goes
  // A failed write may have left bytes after end_; cut them first.
  bool cutPending_ = false;
  // Emptying failed after the header was written: the file may hold either
  // epoch's header. It is emptied again before anything else.
  bool headerUnsure_ = false;
  // A box file closed before its batches were durable: the records stay
  // for the next open's replay.
  bool keepForReplay_ = false;
  std::set<FileBoxStorage*> written_;
  // Committed records not yet put in place for want of room, and the open
  // storages that hold their boxes with them in memory.
  std::vector<std::vector<Batch>> pending_;
  std::map<std::string, FileBoxStorage*> holders_;
  // Batches reported lost (box, offset): a replay tried again reports
  // nothing twice.
  std::set<std::pair<std::string, int64_t>> lostReported_;
};

// The journals of an engine, one per folder, shared by the storages of the
// folder's boxes (a journal lives as long as one of them).
class GroupJournals {
 public:
  GroupJournals(FileSystem& fs, GroupJournal::Options options)
      : fs_(fs), options_(std::move(options)) {}

  // The journal of folder, acquired (and replayed) when it can be: called
  // before a box of the folder is opened.
  std::shared_ptr<GroupJournal> forFolder(const std::string& folder);

 private:
  FileSystem& fs_;
  GroupJournal::Options options_;
  std::map<std::string, std::weak_ptr<GroupJournal>> journals_;
};

}  // namespace vorn

#endif  // SORVANTA_STORE_GROUP_JOURNAL_H_
