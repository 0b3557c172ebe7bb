// FileBoxStorage: one box kept in its append-only file of frames, the box
// name followed by ".vorn", while the process holds the box's lock file.
//
// load() maps the file into memory (read-only, shared with the file) and
// fills the key index with frames whose values point into the mapping: the
// values stay encoded, and the file's bytes are the box's memory. At load
// each frame's CRC is checked and its key read; each value is checked when
// it is first read (EncodedValue). A damaged tail (a frame cut short by a
// crash, or one that fails its checksum) is copied beside the box as
// "<name>.vorn.damaged-<milliseconds>" and then cut off, so the box opens
// with every frame before it and later appends continue from there. With a
// cipher, each value is deciphered into its own buffer instead.
//
// The mapping reaches beyond the file's end so that appended frames can be
// read through it too (settle()); when they pass its end the file is mapped
// again further out, and after a compaction the new file is mapped. Either
// way every value that pointed into the old mapping is moved over first.
// The box's lock keeps other instances from cutting the file short under
// the mapping.
//
// appendBatch() writes each batch with positioned writes at the write
// offset and, unless syncing is off, makes it durable before it returns; a
// failed append cuts the file back to the write offset and (unless syncing
// is off) syncs the cut, so that no part of a failed batch can return at
// the next load, after a power cut included; a failure of that sync is
// logged. compact() rewrites the file with the frames the box still reaches
// (see Compaction), possibly over several calls with appends in between,
// and then carries on in the new file.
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
#include <string>
#include <vector>

#include "store/box_storage.h"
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

class FileBoxStorage : public BoxStorage {
 public:
  struct Options {
    // At load, cut a damaged tail off instead of failing.
    bool recoverCorruption = true;
    // Make every appended batch durable (fdatasync) before appendBatch() returns.
    bool syncWrites = true;
    std::shared_ptr<const BoxCipher> cipher;
    LogSink log;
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

  // Loads every frame of the file. A damaged frame with recovery off fails
  // with VornError "Wrong checksum in vorn file. Box may be corrupted." and
  // the file is left as it is. With a cipher, a file whose very first frame
  // is complete but fails its checksum is taken for a file written under
  // another key: the load fails the same way and nothing is cut.
  void load(KeyIndex& index) override;
  void encodeBatch(std::vector<StoredFrame>& frames, ByteWriter& out) override;
  void appendBatch(const ByteWriter& encoded) override;
  void settle(StoredFrame& frame) override;
  bool supportsCompaction() const override { return true; }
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

 private:
  // Keeps the bytes from damagedAt to size beside the box, then cuts them off.
  void recover(int64_t damagedAt, int64_t size);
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
  // every value that points into the old mapping.
  void remap(int64_t fileSize);
  void syncFolder();
  // Makes the cut-back of a failed append durable; a failure is logged.
  void syncCut() noexcept;
  // Gives back the next step of the replaced file's blocks; closes it at
  // the last step. Never fails.
  void shrinkReplaced();
  // Writes the bytes kept by a failed appendCommitted; throws when it cannot.
  void writeKept();

  FileSystem& fs_;
  std::string path_;
  std::unique_ptr<FileLock> lock_;
  Options options_;
  std::unique_ptr<File> file_;
  std::unique_ptr<FileMapping> map_;
  KeyIndex* index_ = nullptr;  // the box's, from load() on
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
  bool closed_ = false;
  std::shared_ptr<GroupJournal> journal_;
  // Committed bytes that did not reach the file yet, and where they go.
  std::vector<uint8_t> kept_;
  int64_t keptOffset_ = 0;
  // Appended without a sync since the last one.
  bool unsynced_ = false;
};

}  // namespace vorn

#endif  // SORVANTA_STORE_FILE_BOX_STORAGE_H_
