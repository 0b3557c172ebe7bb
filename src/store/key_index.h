// KeyIndex: what an open box knows in memory. Each key that still has a
// value maps to the StoredFrame holding that value's encoded bytes; keys
// keep the box's sort order and can be reached by key or by position
// (FrameList). A load adds frames one by one, or stands the index on a key
// snapshot read in place (setBase), to which the frames appended since are
// added. A write batch is applied here first, before its bytes go to the
// file, and leaves a WriteTransaction behind that can take the batch back
// if the file write fails, even once later batches have touched the same
// keys. The index also tallies frames that no longer hold a live value,
// which is what the compaction rule looks at, and announces each change
// (decoding the value only if a listener exists).
//
// With the default key order, the keys that are not record ids (texts of
// exactly 24 lower-case hexadecimal digits, whose first eight digits are
// the record's creation second) are kept apart, so that a reader that
// narrows a box of records to a range of creation seconds by key can visit
// these too. They are gathered at their first use (a key snapshot lists
// them) and kept up to date from then on.
//
// Filling the index may itself wait for its first use (deferLoad): an open
// whose keys all come from a key snapshot then costs the same for ten keys
// as for a million, and the keys are taken up by the first call that looks
// at them.
#ifndef SORVANTA_STORE_KEY_INDEX_H_
#define SORVANTA_STORE_KEY_INDEX_H_

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "store/box_change_notifier.h"
#include "store/frame_list.h"
#include "store/key_order.h"
#include "store/stored_frame.h"

namespace vorn {

class AdapterRegistry;
class SecondaryIndex;

// Orders keys by a box's key order, for ordered containers.
struct KeyLess {
  const KeyOrder* order;
  bool operator()(const BoxKey& a, const BoxKey& b) const { return (*order)(a, b) < 0; }
};

// What undoes one applied batch.
struct WriteTransaction {
  // The key of every live frame of the batch, in batch order (repeats kept).
  std::vector<BoxKey> addedKeys;
  // The frame each key held before the batch, one record per key, in the
  // order recorded. An empty record was taken out when an earlier batch was
  // undone (that batch had added the key); it counts as no record.
  std::vector<std::pair<BoxKey, std::optional<StoredFrame>>> replaced;

  bool holdsReplaced(const KeyOrder& order, const BoxKey& key) const;
  bool holdsAdded(const KeyOrder& order, const BoxKey& key) const;
  // Records frame as the one key held before the batch.
  void setReplaced(const KeyOrder& order, const BoxKey& key, StoredFrame frame);
  void eraseReplaced(const KeyOrder& order, const BoxKey& key);

 private:
  std::pair<BoxKey, std::optional<StoredFrame>>* findReplaced(const KeyOrder& order, const BoxKey& key);
};

class KeyIndex {
 public:
  // Change events decode values through registry (the built-in adapters
  // when null), which must outlive the index.
  explicit KeyIndex(KeyOrder order = KeyOrder(), const AdapterRegistry* registry = nullptr);
  ~KeyIndex();
  KeyIndex(const KeyIndex&) = delete;
  KeyIndex& operator=(const KeyIndex&) = delete;

  // Applies one frame: a live frame is stored under its key, a deletion
  // removes its key. Each frame replaced or removed adds one to the
  // deleted-entry count. With notify, posts the change (a deletion of an
  // absent key posts nothing). Gives the frame replaced or removed.
  std::optional<StoredFrame> insert(StoredFrame frame, bool notify = true);

  // Makes load fill the index at the first call that reads or changes its
  // frames or counts, instead of now. load runs once, with the index empty,
  // and fills it through insert() and the other calls (which do not wait
  // for it again). When load throws, it must leave the index empty; the
  // error reaches the caller that needed the keys, and the next such call
  // runs load again. Precondition: the index is empty, no pending writes.
  void deferLoad(std::function<void()> load);
  // Whether a deferred load has not run yet.
  bool loadDeferred() const { return loadDeferred_; }

  // Applies the frames of one batch in order, with notification, and queues
  // the transaction that undoes them. Gives false, queuing nothing, when the
  // batch changed nothing (only deletions of absent keys).
  bool beginWrite(std::vector<StoredFrame> frames);
  // Drops the oldest queued transaction: its batch is stored.
  // Precondition: pendingWrites() > 0.
  void commitWrite();
  // Undoes the oldest queued transaction and drops it, posting the events
  // that restore the earlier state. Keys that later queued batches changed
  // keep their later frames; those batches then undo to the state before
  // this one. The deleted-entry count stays as it is.
  // Precondition: pendingWrites() > 0.
  void rollbackWrite();
  size_t pendingWrites() const { return transactions_.size(); }

  // The live frame of key, or nullptr.
  const StoredFrame* find(const BoxKey& key) const {
    ensureLoaded();
    const FrameList::Node* node = frames_.findNode(key);
    return node ? &node->value() : nullptr;
  }
  // The live frame at index (0 is the first key in key order).
  // Throws std::out_of_range when index < 0 or index >= length().
  const StoredFrame& frameAt(int64_t index) const {
    ensureLoaded();
    return frames_.nodeAt(index)->value();
  }
  // The node of key for changes that keep its key (see forEachStoredFrame), or nullptr.
  StoredFrame* findMutable(const BoxKey& key) {
    ensureLoaded();
    FrameList::Node* node = frames_.findNode(key);
    return node ? &node->value() : nullptr;
  }
  // Whether key is held, found through the key order alone (no lookup
  // table is made, no node): quick for a key beyond the last one, as a box
  // file's keys mostly are while it loads.
  bool holds(const BoxKey& key) const {
    ensureLoaded();
    return frames_.contains(key);
  }
  // The frame of key found through the key order alone, or nullptr.
  StoredFrame* findInOrder(const BoxKey& key) const {
    ensureLoaded();
    FrameList::Node* node = frames_.findInOrder(key);
    return node ? &node->value() : nullptr;
  }
  // Removes key when its live frame is the one at offset; gives whether it
  // did. With countDead, the frame's bytes stay in the file, dead: the
  // deleted-entry count grows by one. Posts no change event.
  bool dropFrameAt(const BoxKey& key, int64_t offset, bool countDead);
  // Empties the index (every frame, the lookup tables, the deleted-entry
  // count, the secondary indexes, whose nodes go) so that it can be loaded
  // again. Precondition: no pending writes.
  void clear();
  // Stands the empty index on the keys of a key snapshot, whose frames lie
  // in the box file mapped at mapped (FrameList::setBase). The deleted-entry
  // count is the caller's to add. Precondition: the default key order.
  void setBase(std::shared_ptr<const SnapshotKeys> keys, const uint8_t* mapped) {
    frames_.setBase(std::move(keys), mapped);
  }
  // Whether a check of the key snapshot under the index failed: the box
  // must be loaded from its file again.
  bool baseBroken() const { return frames_.baseBroken(); }
  // The box file is mapped at mapped now (the same bytes).
  void setMapped(const uint8_t* mapped) { frames_.setMapped(mapped); }
  // The number of keys that sort before key.
  int64_t lowerBound(const BoxKey& key) const {
    ensureLoaded();
    return static_cast<int64_t>(frames_.rank(key));
  }
  // The live frames in key order.
  const FrameList& frames() const {
    ensureLoaded();
    return frames_;
  }
  size_t length() const {
    ensureLoaded();
    return frames_.length();
  }
  const KeyOrder& order() const { return frames_.compare(); }

  int64_t deletedCount() const {
    ensureLoaded();
    return deletedCount_;
  }
  void clearDeletedCount() {
    ensureLoaded();
    deletedCount_ = 0;
  }
  // Lowers the deleted-entry count by n: a compaction that started when the
  // count was n has removed that many dead frames from the file.
  void forgetDeleted(int64_t n) {
    ensureLoaded();
    deletedCount_ -= n;
  }
  // Raises the deleted-entry count by n: dead bytes that the index never
  // held (damage found in the box file) wait for a compaction too.
  void addDeleted(int64_t n) {
    ensureLoaded();
    deletedCount_ += n;
  }

  // Calls visit with every frame that the box file must keep and that has
  // a node of its own or a buffer: the live frames that have nodes, then
  // the frames that queued transactions would restore if their writes
  // failed. visit may change a frame's offset (compaction moves it) and
  // where its value's bytes lie (the same bytes elsewhere), nothing else.
  // The others are the key snapshot's frames that no read has reached yet
  // (FrameList::forEachUnmadeFrame); their values follow setMapped().
  void forEachStoredFrame(const std::function<void(StoredFrame&)>& visit);
  // The offset and length of every frame the box file must keep that
  // forEachStoredFrame does not visit.
  void forEachUnmadeFrame(const std::function<void(int64_t, int64_t)>& visit) const {
    ensureLoaded();
    frames_.forEachUnmadeFrame(visit);
  }
  // After a compaction: FrameList::moveUnmadeFrames.
  void moveUnmadeFrames(const std::function<int64_t(int64_t)>& newOffset) {
    ensureLoaded();
    frames_.moveUnmadeFrames(newOffset);
  }

  // With the default key order: the keys that are not record ids
  // (isRecordIdKey), in key order. Empty with another order.
  const std::set<BoxKey, KeyLess>& nonRecordIdKeys() const;
  // Whether the box uses the default key order (compareBoxKeys).
  bool defaultOrder() const { return defaultOrder_; }

  // The secondary index attached under name, or nullptr.
  SecondaryIndex* secondaryIndex(const std::string& name) const;
  // Attaches index under name (replacing one of that name), fills it from
  // the live frames (SecondaryIndex::build) and tells it of every change
  // from then on. Gives the index.
  SecondaryIndex& attach(const std::string& name, std::unique_ptr<SecondaryIndex> index);

  BoxChangeNotifier& notifier() { return notifier_; }
  // Closes the change notifier and drops the secondary indexes; the frames
  // stay readable.
  void close();

 private:
  // Runs a deferred load, if one waits.
  void ensureLoaded() const {
    if (loadDeferred_) runDeferredLoad();
  }
  void runDeferredLoad() const;
  // The first queued transaction that holds key as added or replaced.
  WriteTransaction* firstHolding(const BoxKey& key);
  // Store and remove frames, keeping the other keys and the secondary
  // indexes in step.
  std::optional<StoredFrame> store(StoredFrame frame, FrameList::Node** node);
  std::optional<StoredFrame> remove(const BoxKey& key);
  void notify(const StoredFrame& frame);
  // Tells every secondary index of a change; drops the ones that throw.
  template <typename Tell>
  void tellIndexes(Tell tell);

  FrameList frames_;
  // A load waiting for the first use of the index (deferLoad); mutable, as
  // reads run it.
  mutable bool loadDeferred_ = false;
  mutable std::function<void()> deferredLoad_;
  bool defaultOrder_;
  // Gathered at first use (see above); mutable, as reads make them.
  mutable bool otherKeysMade_ = false;
  mutable std::set<BoxKey, KeyLess> nonRecordIdKeys_;
  const AdapterRegistry* registry_;
  BoxChangeNotifier notifier_;
  std::deque<WriteTransaction> transactions_;
  int64_t deletedCount_ = 0;
  std::vector<std::pair<std::string, std::unique_ptr<SecondaryIndex>>> indexes_;
};

}  // namespace vorn

#endif  // SORVANTA_STORE_KEY_INDEX_H_
