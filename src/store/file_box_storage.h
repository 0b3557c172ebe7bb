// FileBoxStorage: one box kept in its append-only file of frames, the box
// name followed by ".vorn", while the process holds the box's lock file.
//
// load() maps the file into memory (read-only, shared with the file) and
// fills the key index with frames whose values point into the mapping: the
// values stay encoded, and the file's bytes are the box's memory. At load
// the frames are walked and their keys read; a frame's checksum is checked
// when its value is first read (FrameLoader, StoredFrame::sound). With a
// cipher, every frame is checked at load and each value deciphered into a
// buffer of its own.
//
// Damage: a damaged frame in the middle of the file costs that frame only.
// Its bytes are copied beside the box as "<name>.vorn.damaged-<milliseconds>"
// (at load, or when a read finds it: keepDamaged()), it is left out of the
// box, and the box file is compacted after the next write, which leaves it
// out of the file too. A damaged tail (a frame cut short by a crash, or
// damaged bytes with no sound frame after them) is copied aside the same
// way and cut off, so the box opens with every sound frame and later
// appends continue from there. When the disk has no room for a copy, the
// damage is dealt with all the same, without the copy, and a line says so.
//
// The mapping reaches beyond the file's end so that appended frames can be
// read through it too (settle()); when they pass its end the file is mapped
// again further out, and after a compaction the new file is mapped. Either
// way every value that pointed into the old mapping is moved over first.
// When mapping the file again fails (no address space left), the values
// just written keep their own buffers and the next append tries again: a
// stored write never fails for it. A debug build keeps each replaced
// mapping with its access revoked until the box closes, so that a reader
// still holding a view into it fails at once.
//
// Opening: the keys come from the snapshot the last close kept beside the
// box file (KeySnapshot, "<name>.keys") when it fits the file, and only
// the frames appended since are walked; closing writes it again, and so
// does an open that had to walk much of the file (a process that ends
// without closing its boxes writes none). When nothing was appended since
// the snapshot, the open reads only its header and the keys are filled in
// at the box's first use (KeyIndex::deferLoad): the open costs the same at
// any number of records.
//
// Another program may cut the file short while the box is open (the box's
// lock only keeps other instances of the store away). Reads through the
// mapping then find no bytes: MappingGuard turns that into zeros and a
// count, the reading box reports an error and, at its next use,
// reload()s the box from the file as it is now (changedOutside()). The
// bytes past a cut inside the file's last page read as zeros with no fault:
// a read there, and every remap, first checks the file's length
// (holdsUpTo()). The records a cut took away are reported (DamageReport),
// as is a cut found at the open: a key snapshot of this very file that
// lists more bytes than the file holds.
//
// appendBatch() writes each batch with positioned writes at the write
// offset and, unless syncing is off, makes it durable before it returns; a
// failed append cuts the file back to the write offset and (unless syncing
// is off) syncs the cut, so that no part of a failed batch can return at
// the next load, after a power cut included; a failure of that sync is
// logged. After any failed sync of the box file, the next sync first
// writes again what the group journal holds for the box (the system may
// have dropped those bytes with the failed sync), so that a later good
// sync never empties the journal of bytes the file does not hold. compact() rewrites the file with the frames the box still reaches
// (see Compaction), possibly over several calls with appends in between,
// and then carries on in the new file.
//
// When the folder's group journal could not put committed batches in
// place at the open for want of room (group_journal.h), the box opens with
// them read from the journal's bytes, and refuses every write with
// DiskFullError ("the disk is full") until a write finds room to complete
// the replay.
//
// A box in a group write (group_write.h) takes part through its folder's
// GroupJournal: its batch is appended after the group's record is committed
// (appendCommitted), without a sync of its own, and made durable at the
// journal's next checkpoint (makeDurable). Before the storage gives up its
// file (a compaction's switch, close) the journal is checkpointed, so that
// its records never name a file that is gone.
//
// Single-threaded, synchronous: every call has finished its file work when
// it returns.
#ifndef SORVANTA_STORE_FILE_BOX_STORAGE_H_
#define SORVANTA_STORE_FILE_BOX_STORAGE_H_

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "store/box_storage.h"
#include "store/damage_report.h"
#include "store/frame_loader.h"
#include "store/log_sink.h"

namespace vorn {

class BoxCipher;
class Compaction;
class File;
class FileLock;
class FileMapping;
struct EncodedValue;
class FileSystem;
class GroupJournal;
class KeySnapshot;

class FileBoxStorage : public BoxStorage {
 public:
  struct Options {
    // At load, cut a damaged tail off instead of failing.
    bool recoverCorruption = true;
    // Make every appended batch durable (fdatasync) before appendBatch() returns.
    bool syncWrites = true;
    std::shared_ptr<const BoxCipher> cipher;
    LogSink log;
    // Told of every damage found (damage_report.h), after its log line.
    DamageSink damage;
  };

  // path names the box file, which exists; lock is the box's held lock,
  // which the storage keeps until close(). fs must outlive the storage.
  FileBoxStorage(FileSystem& fs, std::string path, std::unique_ptr<FileLock> lock,
                 Options options);
  ~FileBoxStorage() override;

  // Opens the box file; the write offset becomes its length.
  void open();

  const std::string& path() const { return path_; }
  // Where the next batch is appended.
  int64_t writeOffset() const { return writeOffset_; }

  // Loads every frame of the file. With recovery off every frame's checksum
  // is checked here: the first damaged one fails the whole load with
  // VornError (StoredFrame::kDamagedMessage) and nothing in the file
  // changes. With a cipher, a file whose very first frame is complete but
  // fails its checksum is taken for a file written under another key: the
  // load fails the same way and nothing is cut.
  void load(KeyIndex& index) override;
  void encodeBatch(std::vector<StoredFrame>& frames, ByteWriter& out) override;
  void appendBatch(const ByteWriter& encoded) override;
  void settle(StoredFrame& frame) override;
  void keepDamaged(const StoredFrame& frame) override;
  // Lets the mapping drop the pages (FileMapping::release) when the bytes
  // lie in it.
  void releasePages(const uint8_t* from, const uint8_t* to) override;
  void fetchPages(const uint8_t* from, const uint8_t* to) override;
  bool changedOutside(bool checkLength) override;
  bool holdsUpTo(int64_t end) override;
  void reload(KeyIndex& index) override;
  int64_t storedBytes() const override { return writeOffset_; }
  bool supportsCompaction() const override { return true; }
  bool wantsCompaction() const override { return damageInFile_; }
  // The new file is made durable before it replaces the box file, and the
  // folder after that. When only the folder sync fails, the new file is in
  // use and the error propagates; the next append syncs the folder first.
  bool compact(KeyIndex& index, size_t budget) override;
  bool compacting() const override { return compaction_ != nullptr; }
  // Checkpoints the group journal when it names this box (a failure is
  // logged: the journal then completes this box at the next open),
  // abandons a rewrite under way, closes the box file, then deletes the
  // lock file and releases the lock.
  void close() override;

  // The group journal of the box's folder, or null (no group writes).
  void setJournal(std::shared_ptr<GroupJournal> journal) { journal_ = std::move(journal); }
  GroupJournal* journal() const { return journal_.get(); }
  // Before an append, and before a group record naming this box is
  // committed: finishes what an earlier failure left undone (the folder's
  // sync, a cut-back, committed bytes not yet written). Throws when it
  // cannot; nothing is appended or committed then.
  void prepareAppend();
  // Appends a committed batch (what encodeBatch() wrote) without syncing.
  // Never throws: bytes that do not reach the file are kept and written
  // before anything else (and the journal replays them at the next open
  // otherwise). Gives whether they reached the file.
  bool appendCommitted(const ByteWriter& encoded) noexcept;
  // Writes the kept bytes of a failed appendCommitted and syncs the file
  // when it holds appends that are not durable yet. Throws when it cannot.
  void makeDurable();

  // The box file, for the journal's replay of batches this box holds in
  // memory only (see below).
  File& boxFile() { return *file_; }
  // The journal has put the batches this box held in memory only into its
  // file: the box is written to as ever from now on.
  void replayed();

 private:
  // Deals with the damage a load found: keeps the damaged ranges aside,
  // keeps the tail aside and cuts it off.
  void recover(const FrameLoader::Result& damage, int64_t size);
  // Walks the frames of the box file from covered to size into the index
  // (its keys before covered already in it), recovering damage as the open
  // does; the box is loaded after it.
  void walkFrom(int64_t covered, int64_t size);
  // Fills the index from snapshot at the box's first use, or, when the
  // snapshot's entries turn out unusable, from a walk of the whole file.
  void loadDeferred(KeySnapshot& snapshot);
  // Copies length bytes from offset into a new file beside the box and
  // gives its path. Gives an empty path, keeping nothing, when the disk has
  // no room for them (ENOSPC, EDQUOT, EFBIG); other failures propagate.
  std::string keepAside(int64_t offset, int64_t length);
  // keepAside for damage that stays in the box file for now: never fails
  // (an empty path when nothing could be kept).
  std::string keepAsideQuietly(int64_t offset, int64_t length) noexcept;
  // Reports a cut that the key snapshot beside the box file shows: it was
  // written for this very file, which is now shorter than it says.
  void reportSnapshotCut() noexcept;
  // Deletes the key snapshot; a failure is logged.
  void removeSnapshot() noexcept;
  // Logs the damage and tells the damage sink. Never fails.
  void reportDamage(DamageReport::Kind kind, int64_t records, const std::string& keptIn) noexcept;
  // Lets go of a mapping no longer used (see above).
  void retire(std::unique_ptr<FileMapping> mapping);
  // Keeps the keys for the next open (KeySnapshot) unless the snapshot on
  // disk already fits or the box is not in a state to describe; a failure
  // is logged.
  void writeSnapshot() noexcept;
  // remap() for settle(): false, logged once, when it fails.
  bool tryRemap();
  // Whether a file of size bytes, whose first frame (held bytes of it at
  // start) fails its checksum, was written under another cipher key rather
  // than damaged.
  bool looksLikeForeignKey(const uint8_t* start, size_t held, int64_t size) const;
  // Puts the finished compaction's file in place of the box file.
  void switchToCompacted(KeyIndex& index);
  // How much of a file of fileSize bytes is mapped.
  static size_t mappingSizeFor(int64_t fileSize);
  // Whether value points into the mapped file.
  static bool isMapped(const EncodedValue& value);
  // Maps the file again, far enough for fileSize bytes and more, and moves
  // every value that points into the old mapping, and every stored value
  // that still keeps its own buffer, into the new one.
  void remap(int64_t fileSize);
  void syncFolder();
  // Makes the cut-back of a failed append durable; a failure is logged.
  void syncCut() noexcept;
  // Gives back the next step of the replaced file's blocks; closes it at
  // the last step. Never fails.
  void shrinkReplaced();
  // Writes the bytes kept by a failed appendCommitted; throws when it cannot.
  void writeKept();
  // The length the box file must have: everything stored, or up to the
  // committed bytes not written yet (by appendCommitted, or by a replay
  // that had no room).
  int64_t expectedLength() const {
    return overlayPending_ ? overlayStart_ : kept_.empty() ? writeOffset_ : keptOffset_;
  }
  // Committed batches of the journal that the file does not hold yet: the
  // box reads them from bytes, which follow the file's first start bytes.
  struct Overlay {
    int64_t start = 0;
    std::shared_ptr<std::vector<uint8_t>> bytes;
    // The journal's waiting batches name this box (held in its file or not).
    bool named = false;
  };
  // The overlay the journal's waiting batches make over a file of size
  // bytes; no bytes when the file holds them all.
  Overlay pendingOverlay(int64_t size);
  // Loads the overlay's frames on top of the file's (the index loaded up
  // to overlay.start).
  void applyOverlay(const Overlay& overlay);
  // Syncs the box file (see above: after a failed sync, the journal's
  // batches of the box are written again first). Throws when it cannot.
  void syncFile();
  // The box's name: the box file's name without ".vorn".
  std::string boxName() const;

  FileSystem& fs_;
  std::string path_;
  std::unique_ptr<FileLock> lock_;
  Options options_;
  std::unique_ptr<File> file_;
  std::unique_ptr<FileMapping> map_;
  // map_->faults() when the box last settled with the file.
  uint64_t faultsSeen_ = 0;
  // Replaced mappings, access revoked (debug builds only).
  std::vector<std::unique_ptr<FileMapping>> retired_;
  KeyIndex* index_ = nullptr;  // the box's, from load() on
  // The file holds damaged frames that the next compaction leaves out.
  bool damageInFile_ = false;
  // Offsets of damaged frames kept aside and reported since the file was
  // loaded (a compaction that meets them again does neither twice).
  std::set<int64_t> keptAside_;
  // load() finished (nothing half loaded is ever described in a snapshot).
  bool loaded_ = false;
  // The key snapshot on disk describes the file and the index as they are.
  bool snapshotFits_ = false;
  // A check of the key snapshot failed after the open: loads walk the file
  // until a new snapshot is written.
  bool snapshotBroken_ = false;
  bool remapFailureLogged_ = false;
  int64_t writeOffset_ = 0;
  std::unique_ptr<Compaction> compaction_;
  // The box file a compaction replaced, open but no longer named: its
  // blocks are given back a step per append, not all in one call.
  std::unique_ptr<File> replaced_;
  int64_t replacedSize_ = 0;
  // A compaction replaced the file but could not sync the folder.
  bool folderSyncPending_ = false;
  // A failed append could not cut the file back; the next append does it first.
  bool cutPending_ = false;
  // The file was found shorter than what was stored in it.
  bool cutFound_ = false;
  bool closed_ = false;
  std::shared_ptr<GroupJournal> journal_;
  // Committed bytes that did not reach the file yet, and where they go.
  std::vector<uint8_t> kept_;
  int64_t keptOffset_ = 0;
  // Appended without a sync since the last one.
  bool unsynced_ = false;
  // The box holds committed batches in memory that its file does not hold
  // from overlayStart_ on (no room to replay them): it is not written to.
  bool overlayPending_ = false;
  int64_t overlayStart_ = 0;
  // A sync of the box file failed and none has succeeded since.
  bool syncFailed_ = false;
};

}  // namespace vorn

#endif  // SORVANTA_STORE_FILE_BOX_STORAGE_H_
