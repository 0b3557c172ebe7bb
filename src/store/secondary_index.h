// SecondaryIndex: what a reader keeps in memory about the values of one
// open box beside its key index (say, the keys grouped by what a field of
// each record holds), told of every change of the box's live frames as the
// key index applies it: writes, their undo after a failed append, and the
// writes of every caller alike (this process's pages, the LAN server). It
// is never stored: a box that opens again starts without it.
//
// An index is attached to a box by Box::secondaryIndex, which fills it from
// the box's live frames at once; from then on the box calls added,
// replaced and removing for every change, on its one thread, in the
// middle of the write that makes it. An index must not write to or close
// the box, and must not throw: a throwing index is dropped from the box
// (it is made again, from the frames, at its next use).
//
// The nodes handed over stay valid, with their keys, until removing() is
// called for them; their frames' values may change in place (a write under
// the same key, then replaced() says so) and their bytes may move (a
// compaction), so an index keeps nodes or what it read, never the bytes.
#ifndef SORVANTA_STORE_SECONDARY_INDEX_H_
#define SORVANTA_STORE_SECONDARY_INDEX_H_

#include "store/key_index.h"
#include "store/stored_frame.h"

namespace vorn {

class SecondaryIndex {
 public:
  using Node = FrameList::Node;

  virtual ~SecondaryIndex() = default;

  // Takes every live frame, in key order; called once, before any change.
  virtual void build(const FrameList& frames) = 0;
  // node holds a key that the box did not hold before.
  virtual void added(const Node& node) = 0;
  // node's frame was replaced; `before` is the frame it held until now.
  virtual void replaced(const Node& node, const StoredFrame& before) = 0;
  // node leaves the box once this returns.
  virtual void removing(const Node& node) = 0;
};

}  // namespace vorn

#endif  // SORVANTA_STORE_SECONDARY_INDEX_H_
