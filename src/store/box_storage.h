// BoxStorage: where a box keeps its frames. FileBoxStorage appends them to
// the box file; MemoryBoxStorage loads a box from bytes and stores nothing.
//
// A write batch goes through two steps so that nothing reaches memory or the
// file before the batch is known to be encodable: encodeBatch() encodes it
// (and can refuse it), the box then applies the batch in memory, and
// appendBatch() stores the encoded bytes. Once the batch is stored,
// settle() may move a frame's value onto the storage's own copy of it.
#ifndef SORVANTA_STORE_BOX_STORAGE_H_
#define SORVANTA_STORE_BOX_STORAGE_H_

#include <cstddef>
#include <vector>

#include "store/stored_frame.h"

namespace vorn {

class ByteWriter;
class KeyIndex;

class BoxStorage {
 public:
  virtual ~BoxStorage() = default;

  // Fills index with the stored frames (without change events). Called
  // once, when the box is opened; fails when the stored frames cannot be
  // loaded, and the box then does not open.
  virtual void load(KeyIndex& index) = 0;

  // Encodes the frames of one batch (their values already encoded) into out
  // (empty when called), in order, and sets each frame's length and the
  // offset it takes once appended. Throws, with out left empty, for a key
  // the format cannot hold.
  virtual void encodeBatch(std::vector<StoredFrame>& frames, ByteWriter& out) = 0;
  // Stores what encodeBatch() wrote into encoded; returns when the batch is
  // durable. On failure the error propagates and the storage is as before.
  virtual void appendBatch(const ByteWriter& encoded) = 0;
  // Called for a frame of a stored batch that is still live: when the
  // storage keeps the stored bytes in memory (the mapped box file), the
  // frame's value is made to point there and lets go of its own buffer.
  virtual void settle(StoredFrame& /*frame*/) {}

  // The bytes from `from` to `to`, which values read from the storage
  // point into, are not needed in memory for now (Box::releasePages).
  virtual void releasePages(const uint8_t* /*from*/, const uint8_t* /*to*/) {}
  // The same bytes are about to be read (Box::fetchPages).
  virtual void fetchPages(const uint8_t* /*from*/, const uint8_t* /*to*/) {}

  // A frame whose checksum a read found wrong: the storage keeps its bytes
  // aside and wants the frame out of its file (wantsCompaction()). The box
  // drops the frame from its index at its next write. Never fails.
  virtual void keepDamaged(const StoredFrame& /*frame*/) {}
  // Whether the stored bytes changed under the box since it was loaded:
  // reads found bytes missing (the file was cut short, or the disk failed)
  // or, with checkLength, the file is shorter than what was stored.
  virtual bool changedOutside(bool /*checkLength*/) { return false; }
  // Whether the stored file still holds the bytes before end (the end of a
  // frame whose value is read through the mapped file). Checked against the
  // file's length only where a cut would let a read see zeros instead of
  // failing: the last page of the file as stored. False: the file was cut
  // short, and changedOutside() says so from now on.
  virtual bool holdsUpTo(int64_t /*end*/) { return true; }
  // Empties index and loads it again from what is stored now, as an open
  // would. Precondition: changedOutside() gave true and no write is pending.
  virtual void reload(KeyIndex& /*index*/) {}

  // The bytes the storage holds for the box, dead frames included (0 when
  // it keeps nothing).
  virtual int64_t storedBytes() const { return 0; }

  // Whether compact() can rewrite this storage.
  virtual bool supportsCompaction() const = 0;
  // Whether the storage holds damaged frames that a compaction would take
  // out: the box then compacts after its next write whatever its rule says.
  virtual bool wantsCompaction() const { return false; }
  // Rewrites the stored frames keeping only those that index still reaches
  // (KeyIndex::forEachStoredFrame), and moves their offsets to the new
  // places. Copies about budget bytes of frames per call and gives whether
  // the rewrite is done; an unfinished rewrite goes on at the next call, and
  // batches may be appended in between. A failure abandons the rewrite and
  // leaves the stored frames and their offsets as they were.
  // Precondition: no batch has been encoded and not yet appended (its
  // frames' offsets assume the current file).
  virtual bool compact(KeyIndex& index, size_t budget) = 0;
  // Whether a rewrite is under way.
  virtual bool compacting() const = 0;

  // Lets go of files and locks. Called once.
  virtual void close() = 0;
};

}  // namespace vorn

#endif  // SORVANTA_STORE_BOX_STORAGE_H_
