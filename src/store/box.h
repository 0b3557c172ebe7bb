// Box: one open box, a named and key-sorted map whose keys all sit in
// memory, kept in its storage (the box file, or nothing for a
// box opened from bytes). Boxes are made by Vorn::openBox and shared: a
// closed box stays a valid object whose every use fails.
//
// Reads answer from memory at once and never touch the disk. A box keeps
// each value as its encoded bytes (in the mapped box file, see
// FileBoxStorage) and decodes it when it is read: get, getAt and values
// give a new Value on every read. view and views give the encoded bytes
// themselves (ValueView), for readers that test a few fields of many
// records; they, and the references that reads give, stay valid until the
// next write to, or the close of, this box (a debug build makes a read
// through a view into a replaced mapping of the box file fail at once).
//
// Damage: the first read of a value loaded from the box file checks its
// frame's checksum. A damaged frame costs that frame only: get and view
// give nothing for its key, values and views pass over it, getAt and
// viewAt throw VornError (StoredFrame::kDamagedMessage), its bytes are kept beside the box file, and the next write
// drops it from the box (length() counts it until then) and compacts the
// file. When another program cuts the box file short, or the disk cannot
// give back a page of it, a read of the missing bytes fails with VornError
// StoredFrame::kUnreadableMessage instead of ending the process (also past
// a cut inside the file's last page, where the bytes would read as zeros),
// and the box's next use loads it again from the file as it is then (views
// and iterators taken before are then invalid, as after a write).
//
// A write is synchronous: it encodes the batch (a key or value the box file
// cannot hold is refused before anything changes), applies it in memory
// (posting change events), appends it to the file as one batch made durable
// before the call returns, and on a failed append undoes it in memory and
// rethrows the error. A batch of several frames is committed through the
// folder's group journal (group_write.h), so that after a crash or a power
// cut the box holds all of it or none of it. Keys: integers 0 to 4294967295 and texts of at most
// 255 UTF-8 bytes (a box opened from bytes keeps any key in memory).
//
// Errors: any use of a closed box throws VornError "Box has already been
// closed."; a refused key or value throws VornError; a failed file write
// throws std::system_error. After a failed write the box is as it was
// before the call and stays usable. A stored value that cannot be read
// (its frame's CRC matched, so only a faulty writer made it) fails every
// read of it with the reader's error; the box's other values read as ever.
//
// After a stored batch the box asks its compaction rule whether to rewrite
// the box file without its dead frames; with the default rule, only once the
// dead frames also hold Vorn::Options::compactionFloorBytes, so that a small
// box whose few keys are written over and over (the products of a small
// shop at every sale) is not rewritten every few writes. Such a compaction copies a bounded
// step of the file per write (Vorn::Options::compactionStepBytes), so that
// no write blocks its caller for long; later writes copy the rest, and the
// new file replaces the old one when all is copied. A compaction that fails
// does not fail the write, which is stored: the error is logged and the
// compaction is tried again after a later write (after more and more writes
// while it keeps failing).
//
// Not thread-safe: the application uses it from its one thread.
#ifndef SORVANTA_STORE_BOX_H_
#define SORVANTA_STORE_BOX_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "store/box_change_notifier.h"
#include "store/box_key.h"
#include "store/byte_writer.h"
#include "store/compaction_rule.h"
#include "store/key_index.h"
#include "store/value.h"
#include "store/value_view.h"

namespace vorn {

class BoxStorage;
class GroupWrite;
class SecondaryIndex;
class Vorn;

class Box {
 public:
  // The values of a box in key order, each decoded when it is reached.
  // Damaged values are passed over (see above).
  class Values {
   public:
    class iterator {
     public:
      using iterator_category = std::input_iterator_tag;
      using value_type = Value;
      using difference_type = std::ptrdiff_t;
      using pointer = void;
      using reference = Value;
      iterator() = default;
      iterator(FrameList::const_iterator it, FrameList::const_iterator end, const Box* box)
          : it_(it), end_(end), box_(box) {
        passDamaged();
      }
      Value operator*() const { return box_->decodeValue(*it_); }
      iterator& operator++() {
        ++it_;
        passDamaged();
        return *this;
      }
      iterator operator++(int) {
        iterator t = *this;
        ++*this;
        return t;
      }
      friend bool operator==(const iterator& a, const iterator& b) { return a.it_ == b.it_; }

     private:
      void passDamaged() {
        while (it_ != end_ && !box_->readable(*it_)) ++it_;
      }
      FrameList::const_iterator it_, end_;
      const Box* box_ = nullptr;
    };
    Values(const FrameList& frames, const Box& box) : frames_(&frames), box_(&box) {}
    iterator begin() const { return iterator(frames_->begin(), frames_->end(), box_); }
    iterator end() const { return iterator(frames_->end(), frames_->end(), box_); }
    // The number of keys, damaged values included.
    size_t size() const { return frames_->length(); }

   private:
    const FrameList* frames_;
    const Box* box_;
  };

  // Keys and values of a range of positions in key order, the values as
  // views of their encoded bytes. Damaged values are passed over. A step
  // fails with VornError StoredFrame::kUnreadableMessage when the box file
  // could not be read while the caller read the value before it.
  class Views {
   public:
    class iterator {
     public:
      using iterator_category = std::forward_iterator_tag;
      using value_type = ValueView;
      using difference_type = std::ptrdiff_t;
      using pointer = void;
      using reference = ValueView;
      iterator() = default;
      iterator(FrameList::const_iterator it, FrameList::const_iterator end, const Box* box)
          : it_(it), end_(end), box_(box), faults_(box->faultCount()) {
        passDamaged();
      }
      ValueView operator*() const { return box_->viewValue(*it_); }
      const BoxKey& key() const { return it_->key; }
      // The value's bytes as stored; for fetching them into the cache ahead
      // of reading them.
      std::span<const uint8_t> storedBytes() const { return it_->value.bytes(); }
      iterator& operator++() {
        box_->expectNoFaultSince(faults_);
        ++it_;
        passDamaged();
        return *this;
      }
      iterator operator++(int) {
        iterator t = *this;
        ++*this;
        return t;
      }
      friend bool operator==(const iterator& a, const iterator& b) { return a.it_ == b.it_; }

     private:
      void passDamaged() {
        while (it_ != end_ && !box_->readable(*it_)) ++it_;
      }
      FrameList::const_iterator it_, end_;
      const Box* box_ = nullptr;
      uint64_t faults_ = 0;
    };
    Views(iterator begin, iterator end) : begin_(begin), end_(end) {}
    iterator begin() const { return begin_; }
    iterator end() const { return end_; }

   private:
    iterator begin_, end_;
  };

  // Made by Vorn::openBox. engine may be null (then close() tells no
  // engine); it and its adapter registry must outlive the open box.
  Box(Vorn* engine, std::string name, std::string valueType, std::unique_ptr<BoxStorage> storage,
      const AdapterRegistry& registry, KeyOrder order, CompactionRule compactionRule);
  ~Box();
  Box(const Box&) = delete;
  Box& operator=(const Box&) = delete;

  // The lower-cased name.
  const std::string& name() const { return name_; }
  // The value type the box was opened for ("dynamic": any value).
  const std::string& valueType() const { return valueType_; }
  bool isOpen() const { return open_; }

  // Fills the box from its storage; called once by Vorn::openBox.
  void load();

  // The value under key, decoded, or nothing when the box does not hold key
  // or its frame is damaged (a stored null value gives a null Value).
  std::optional<Value> get(const BoxKey& key) const;
  // The value at index in key order (0 is the first key), decoded. Throws
  // std::out_of_range when index < 0 or index >= length(), and VornError
  // StoredFrame::kDamagedMessage when its frame is damaged.
  Value getAt(int64_t index) const;
  // The key at index in key order, as getAt.
  const BoxKey& keyAt(int64_t index) const;
  // All values in key order, each decoded when the walk reaches it.
  Values values() const;
  // The number of keys (a key whose frame a read found damaged counts until
  // the next write drops it).
  size_t length() const;

  // The encoded value under key, or nothing when the box does not hold key
  // or its frame is damaged.
  std::optional<ValueView> view(const BoxKey& key) const;
  // The encoded value at index in key order; throws as getAt.
  ValueView viewAt(int64_t index) const;
  // The keys and encoded values at positions from to to - 1 in key order
  // (both clamped to 0 .. length()).
  Views views(int64_t from, int64_t to) const;
  Views views() const { return views(0, static_cast<int64_t>(length())); }
  // The number of keys that sort before key (its position when present).
  int64_t lowerBound(const BoxKey& key) const;
  // Whether the keys are in the default order (compareBoxKeys).
  bool hasDefaultKeyOrder() const;
  // With the default key order: the keys that are not record ids (texts of
  // exactly 24 lower-case hexadecimal digits), in key order. A record id
  // begins with its creation second, so a range of seconds is a range of
  // record-id keys; these are the keys such a range says nothing about.
  const std::set<BoxKey, KeyLess>& nonRecordIdKeys() const;
  // A hint from a reader that has read the values between from and to (a
  // stretch of a long pass) and will not read them again soon: a box kept
  // in a mapped file lets the system drop those bytes from the process's
  // memory. Views into them stay valid, and read the file again when read
  // (as a first read does, with its errors when the file was cut short
  // meanwhile). Bytes that are not the box's are passed over.
  void releasePages(const void* from, const void* to) const;
  // A hint from a reader about to read the values between from and to: a
  // box kept in a mapped file lets the system map those bytes in one go.
  void fetchPages(const void* from, const void* to) const;
  // The adapters through which values are decoded.
  const AdapterRegistry& adapters() const { return registry_; }
  // The live frames in key order, for secondary indexes and their readers.
  const FrameList& frames() const;

  // The secondary index attached under name (secondary_index.h): at its
  // first use made by make and filled from the live frames, then told of
  // every change of the box until it closes. Never stored. A failure of
  // make or of the filling passes on and attaches nothing.
  SecondaryIndex& secondaryIndex(const std::string& name,
                                 const std::function<std::unique_ptr<SecondaryIndex>()>& make);
  // The secondary index attached under name, or nullptr when none is.
  SecondaryIndex* findSecondaryIndex(const std::string& name) const;

  void put(BoxKey key, Value value);
  // Stores every pair, in order, as one batch (a repeated key ends with its
  // last value). No pairs: nothing is written.
  void putAll(std::vector<std::pair<BoxKey, Value>> entries);
  // Removes key ("delete" is a keyword of the language). An absent key
  // writes nothing and posts no event.
  void deleteKey(const BoxKey& key);
  // Removes every given key that the box holds, as one batch; a present key
  // given twice is written twice.
  void deleteAll(const std::vector<BoxKey>& keys);

  // Rewrites the box file without its dead frames, when the storage can and
  // the box has dead frames, finishing a compaction under way; returns when
  // the new file is in place. Errors propagate (VornError "Could not compact
  // box: Unexpected EOF." when the file is shorter than its frames say, a
  // file error otherwise); the box file is then as it was. Called from a
  // change listener in the middle of a write, it does nothing: the write
  // asks the compaction rule itself once it is stored.
  void compact();
  // Whether a compaction started by a write is under way.
  bool compacting() const;

  // The change events of this box. Listeners must not write to or close it.
  BoxChangeNotifier& changes() { return index_.notifier(); }
  // The number of dead frames in the box file (the compaction rule's input).
  int64_t deletedCount() const { return index_.deletedCount(); }
  // The live frame of key with its length and file offset, or nullptr.
  const StoredFrame* frameOf(const BoxKey& key) const;

  // Closes the box: its change events stop, the engine forgets it and its
  // storage lets go of the file and the lock. A second close does nothing.
  void close();

 private:
  friend class GroupWrite;

  // A batch encoded for the storage (in writer_), not yet applied.
  struct EncodedBatch {
    std::vector<StoredFrame> frames;
    std::vector<BoxKey> written;  // keys of the live frames
    std::shared_ptr<const Bytes> values;
  };

  // Fails when the box is closed; reloads the box from its file when the
  // file changed under it (see above).
  void ensureOpen() const;
  void reloadIfChangedOutside(bool checkLength);
  // Whether frame can be read; a damaged one is noted (kept aside, dropped
  // from the box at its next write) and gives false.
  bool readable(const StoredFrame& frame) const;
  // The value of a readable frame, decoded or as a view, failing with
  // VornError StoredFrame::kUnreadableMessage when the box file could not
  // be read meanwhile.
  Value decodeValue(const StoredFrame& frame) const;
  ValueView viewValue(const StoredFrame& frame) const;
  // The value at index, failing with VornError StoredFrame::kDamagedMessage
  // when its frame is damaged.
  const StoredFrame& readableAt(int64_t index) const;
  uint64_t faultCount() const;
  void expectNoFaultSince(uint64_t faults) const;
  // Drops from the index the frames noted damaged since the last write.
  void dropDamaged();
  // Stores frames as one batch: a batch of several frames through the
  // group write, so that it is all-or-nothing after a cut (group_write.h).
  void appendFrames(std::vector<Frame> frames);
  // Stores frames as one append of the box's storage.
  void writeBatch(std::vector<Frame> frames);
  // Before a write's frames are encoded: reloads a box whose file was cut
  // outside and drops the frames noted damaged.
  void prepareWrite();
  // Encodes frames into writer_; refuses (throws) before anything changes.
  EncodedBatch encodeBatch(std::vector<Frame> frames);
  // After the batch's transaction began and the batch is stored: commits
  // it, moves its values onto the file's bytes when inFile, and asks the
  // compaction rule.
  void finishWrite(const EncodedBatch& batch, bool inFile);
  void compactWhenDue();
  // Whether the dead frames hold enough bytes to be worth a compaction (with
  // the default rule; any other rule decides alone).
  bool wastesEnough() const;
  // Runs one step of a compaction (starting one when none is under way) of
  // about budget bytes; gives whether the compaction finished.
  bool compactionStep(size_t budget);

  Vorn* engine_;
  std::string name_;
  std::string valueType_;
  std::unique_ptr<BoxStorage> storage_;
  const AdapterRegistry& registry_;
  // No rule was given: shouldCompact, with the floor of wastesEnough().
  bool defaultRule_;
  CompactionRule compactionRule_;
  KeyIndex index_;
  std::optional<ByteWriter> writer_;  // reused from batch to batch
  std::optional<ByteWriter> valueWriter_;
  // The deleted-entry count when the compaction under way started.
  int64_t deletedAtCompactionStart_ = 0;
  // After a failed compaction: failures in a row, and writes to let pass
  // before the next attempt.
  int compactionFailures_ = 0;
  int64_t writesBeforeCompaction_ = 0;
  // Frames found damaged by reads (key and offset), dropped at the next write.
  mutable std::vector<std::pair<BoxKey, int64_t>> damaged_;
  // MappingGuard's fault count when the box last looked at its file.
  mutable uint64_t faultsSeen_ = 0;
  // A read found the box file cut short: the next use reloads the box.
  mutable bool cutFound_ = false;
  bool open_ = true;
};

}  // namespace vorn

#endif  // SORVANTA_STORE_BOX_H_
