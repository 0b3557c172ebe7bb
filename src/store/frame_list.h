// FrameList: the live keys of an open box in key order, each with the
// StoredFrame of its value, found by key or by position.
//
// Keys come from two places. The base is a key snapshot read in place
// (SnapshotKeys): its entries are not copied, and a key of it is made into
// a node (FrameNode) only when a caller asks for that key's node, in
// memory set aside a chunk of keys at a time (EntrySlots); a walk gives a
// key's frame without making its node. Everything else (the keys written
// since the snapshot, or every key of a box loaded without one) is held in
// an IndexedSkipList of nodes, the overlay. A key is in one of
// the two, never in both: a base key written again or deleted keeps its
// place in the base (its node holds the new frame, or it is marked
// removed). Positions merge the two orders.
//
// Nodes keep their address until the list is cleared; a removed key's node
// holds no frame but keeps its key, and holds the key again when it is
// written anew. Reads that reach a base entry check it first
// (SnapshotKeys): a damaged snapshot throws VornError there, and the list
// reports baseBroken() from then on.
//
// With a custom key order there is no base, and no hash table: every key is
// in the overlay, found through the skip list.
//
// Single-threaded. Const reads may make nodes (the memory is mutable).
#ifndef SORVANTA_STORE_FRAME_LIST_H_
#define SORVANTA_STORE_FRAME_LIST_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "store/indexed_skip_list.h"
#include "store/key_hash_table.h"
#include "store/entry_slots.h"
#include "store/key_order.h"
#include "store/live_positions.h"
#include "store/snapshot_keys.h"
#include "store/stored_frame.h"

namespace vorn {

// Whether key is a record id: a text of exactly 24 lower-case hexadecimal
// digits.
bool isRecordIdKey(const BoxKey& key);

// One live key of a box and its frame.
class FrameNode {
 public:
  explicit FrameNode(StoredFrame frame) : frame_(std::move(frame)) {}
  const BoxKey& key() const { return frame_.key; }
  const StoredFrame& value() const { return frame_; }
  // May be changed in place as long as the key stays the same.
  StoredFrame& value() { return frame_; }

 private:
  StoredFrame frame_;
};

class FrameList {
 public:
  using Node = FrameNode;

 private:
  struct NodeKey {
    const BoxKey& operator()(const FrameNode& node) const { return node.key(); }
  };
  using Overlay = IndexedSkipList<FrameNode, NodeKey, KeyOrder>;
  static constexpr size_t kNone = SIZE_MAX;

 public:
  // Walks the keys in order, giving each one's frame. A base key that has
  // no node is given as a frame held by the iterator itself, valid until
  // the iterator moves; what reading it finds out (its checksum, the facts
  // of its value) is kept for the key when the iterator moves on. node()
  // makes the key's node.
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = StoredFrame;
    using difference_type = std::ptrdiff_t;
    using pointer = const StoredFrame*;
    using reference = const StoredFrame&;

    const_iterator() = default;
    reference operator*() const { return frame(); }
    pointer operator->() const { return &frame(); }
    const Node& node() const;
    // Whether the key here is a base entry whose node is not made, and
    // which one: what a reader that needs no node can take from the
    // snapshot itself (FrameList::baseFrame).
    bool onUnmadeBase() const;
    size_t baseIndex() const { return base_; }
    const_iterator& operator++();
    const_iterator operator++(int) {
      const_iterator t = *this;
      ++*this;
      return t;
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.base_ == b.base_ && a.over_ == b.over_;
    }

   private:
    friend class FrameList;
    const_iterator(const FrameList* list, size_t base, const Overlay::Node* over);
    // Settles on the smaller of the two next keys.
    void settle();
    const StoredFrame& frame() const;
    // Keeps what reading the frame held here found out.
    void keepFindings() const;

    const FrameList* list_ = nullptr;
    size_t base_ = kNone;  // the next live base entry, or kNone
    const Overlay::Node* over_ = nullptr;
    bool onBase_ = false;
    // The frame of an unmade base key, once asked for.
    mutable std::optional<StoredFrame> held_;
  };

  // A base entry's frame as the snapshot gives it (offset moved by any
  // compaction since): for readers that need no node (a snapshot of the
  // keys being written).
  struct BaseFrame {
    int64_t offset;
    uint32_t length;
    std::span<const uint8_t> key;  // as a frame holds it
    bool failed;                   // a read found its checksum wrong
  };

  explicit FrameList(KeyOrder order = KeyOrder());
  ~FrameList();
  FrameList(const FrameList&) = delete;
  FrameList& operator=(const FrameList&) = delete;

  const KeyOrder& compare() const { return overlay_.compare(); }
  size_t length() const { return live_.live() + overlay_.length(); }

  // Stands the list on keys, whose frames lie in the box file mapped at
  // mapped. Precondition: the list is empty, in the default order.
  void setBase(std::shared_ptr<const SnapshotKeys> keys, const uint8_t* mapped);
  bool hasBase() const { return base_ != nullptr; }
  // Whether a check of the base failed (see above).
  bool baseBroken() const { return base_ != nullptr && base_->broken(); }
  // The box file is mapped at mapped now, holding the base's frames at the
  // same offsets.
  void setMapped(const uint8_t* mapped) { mapped_ = mapped; }

  // The node of key, or nullptr.
  Node* findNode(const BoxKey& key) const;
  // Whether key is held, without making its node.
  bool contains(const BoxKey& key) const;
  // The node of key found through the key order alone (no hash table is
  // made): quick for a key beyond the last one, as a box file's keys
  // mostly are while it loads.
  Node* findInOrder(const BoxKey& key) const;
  // The node at index (0 is the first key). Throws std::out_of_range when
  // index < 0 or index >= length().
  Node* nodeAt(int64_t index) const;
  // The number of keys that sort before key.
  size_t rank(const BoxKey& key) const;
  Node* first() const { return length() > 0 ? nodeAt(0) : nullptr; }
  Node* last() const { return length() > 0 ? nodeAt(static_cast<int64_t>(length()) - 1) : nullptr; }

  const_iterator begin() const { return from(0); }
  const_iterator end() const { return const_iterator(this, kNone, nullptr); }
  // The iterator at the index-th key from 0; end() when index >= length().
  const_iterator from(size_t index) const;

  // Stores frame under its key; gives the frame the key held before (its
  // node holds frame now), or nothing for a new key. *stored becomes the
  // node that holds frame.
  std::optional<StoredFrame> insert(StoredFrame frame, Node** stored);
  // Removes key; gives the frame it held, or nothing when it was absent.
  std::optional<StoredFrame> remove(const BoxKey& key);
  // Empties the list and lets go of the base.
  void clear();

  // Calls visit with every live key that is no record id (isRecordIdKey).
  void forEachOtherKey(const std::function<void(const BoxKey&)>& visit) const;
  // Calls visit with every live frame that has a node.
  void forEachNode(const std::function<void(StoredFrame&)>& visit);
  // Calls visit with the offset and length of every live base frame that
  // has no node.
  void forEachUnmadeFrame(const std::function<void(int64_t, int64_t)>& visit) const;
  // After a compaction: moves every live base frame that has no node to
  // newOffset(its offset), or, where that gives -1 (the frame was left out
  // as damaged), removes its key (not counted anywhere). Their checksums
  // were checked by the copy.
  void moveUnmadeFrames(const std::function<int64_t(int64_t)>& newOffset);
  BaseFrame baseFrame(size_t i) const;

  // Replaces the random source of the overlay's node levels (tests).
  void setLevelSource(std::function<uint64_t()> source) { overlay_.setLevelSource(std::move(source)); }

 private:
  friend class const_iterator;

  // The node of base entry i, made now if it was not.
  Node* made(size_t i) const;
  // The frame of base entry i as the snapshot and the entry's state give it.
  StoredFrame frameOf(size_t i) const;
  // Keeps in the entry's state what reading frame (base entry i's) found.
  void keepFindings(size_t i, const StoredFrame& frame) const;
  bool isRemoved(size_t i) const;
  // The first live base entry at or after i, or kNone.
  size_t nextLive(size_t i) const;
  // Where position index lies: the overlay nodes before it, and the base
  // entry that holds it or comes next.
  std::pair<size_t, size_t> locate(size_t index) const;
  void markRemoved(size_t i);
  void markLive(size_t i);
  int64_t offsetOf(size_t i) const;
  void makeTable() const;

  Overlay overlay_;
  bool hashed_;
  mutable bool tableMade_ = false;
  mutable KeyHashTable<FrameNode> table_;

  std::shared_ptr<const SnapshotKeys> base_;
  const uint8_t* mapped_ = nullptr;
  size_t baseCount_ = 0;
  // Per base entry: its state bits (see the .cc), and room for its node,
  // constructed when made.
  mutable EntrySlots<FrameNode> slots_;
  mutable std::vector<uint32_t> madeList_;
  // Which base entries are live (not removed).
  LivePositions live_;
  // Offsets of the base frames after a compaction; empty before one.
  std::vector<int64_t> offsets_;
};

}  // namespace vorn

#endif  // SORVANTA_STORE_FRAME_LIST_H_
