// SnapshotKeys: the keys of a key snapshot (key_snapshot.h) read in place
// from the snapshot file: a sorted array of fixed-size entries (a frame's
// offset and length, and where its key lies) beside the keys themselves,
// read a block of 256 entries and their keys at a time, when a read first
// reaches the block, and kept. A box's key index stands on it (FrameList),
// so that the box's first use costs the same for a thousand keys as for a
// million and allocates nothing per key.
//
// Nothing is trusted before it is checked, and nothing is checked before it
// is reached: the entries and keys are checked in blocks of 256 entries (the
// checksums of the 4,096-byte pieces that hold them, and that the keys are
// well formed, in strictly ascending order, begin with the block's key in
// the fence and end before the next block's, and name frames that lie
// within the part of the box file the snapshot describes) when the block
// is read.
// The fence (the first key of each block, checked whole when the snapshot
// is taken up) leads a search by key to its block, so that a search reads
// one block of the snapshot. A snapshot of at most kCheckWholeBytes is
// checked whole when it is taken up. A check that fails (a read of the
// file that fails too) marks the snapshot broken() and throws VornError
// kDamagedMessage; the caller then loads the box from its file instead.
//
// Only for boxes in the default key order: the search compares keys as
// compareBoxKeys does, on their stored bytes.
#ifndef SORVANTA_STORE_SNAPSHOT_KEYS_H_
#define SORVANTA_STORE_SNAPSHOT_KEYS_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "store/box_key.h"

namespace vorn {

class File;

class SnapshotKeys {
 public:
  // The failure of a check.
  static constexpr const char* kDamagedMessage =
      "The key snapshot beside the box file is damaged. The box is loaded from its file again.";
  // Snapshots up to this size are checked whole when taken up.
  static constexpr size_t kCheckWholeBytes = size_t{1} << 20;

  // One entry as stored: the frame's offset and length in the box file,
  // and its key as a frame holds it (kind byte 0 and 4 bytes, or kind byte
  // 1, a count byte and the UTF-8 bytes).
  struct Entry {
    int64_t offset;
    uint32_t length;
    const uint8_t* key;
    uint32_t keySize;
  };

  // The layout of a snapshot's entries (key_snapshot.h): count entries,
  // keyBytes bytes of keys, otherKeys entry numbers and fenceBytes bytes of
  // fence follow a header of headerSize bytes; the frames lie within the
  // first covered bytes of the box file.
  struct Layout {
    size_t headerSize;
    uint64_t count;
    uint64_t keyBytes;
    uint32_t otherKeys;
    uint32_t fenceBytes;
    int64_t covered;
  };

  // Takes up the entries of the snapshot file of size bytes (the header at
  // its start), read through file from now on. Reads and checks the
  // layout's sizes, the checksum of the other keys, the fence and the
  // piece checksums, and the fence's order (and, for a small snapshot,
  // every block): fails with VornError kDamagedMessage when they do not
  // hold.
  SnapshotKeys(std::unique_ptr<File> file, size_t size, const Layout& layout);
  ~SnapshotKeys();
  SnapshotKeys(const SnapshotKeys&) = delete;
  SnapshotKeys& operator=(const SnapshotKeys&) = delete;

  size_t size() const { return count_; }
  // Entry i, its block read and checked first. Its key stays valid as long
  // as the snapshot. Precondition: i < size().
  Entry entry(size_t i) const;
  // The key of entry i.
  BoxKey key(size_t i) const;
  // The order of entry i's key against key: -1, 0 or 1 (compareBoxKeys).
  int compare(size_t i, const BoxKey& key) const;
  // The number of entries whose keys sort before key.
  size_t lowerBound(const BoxKey& key) const;
  // The entry of key, or nothing.
  std::optional<size_t> find(const BoxKey& key) const;
  // The entries whose keys are no record ids (isRecordIdKey), ascending.
  std::span<const uint32_t> otherKeys() const { return otherKeys_; }

  // Whether the key stored at key (as a frame holds it) is a record id
  // (isRecordIdKey).
  static bool isRecordId(const uint8_t* key);

  // Whether a check has failed.
  bool broken() const { return broken_; }

 private:
  // One block of entries with its keys, as read and checked.
  struct Block {
    std::vector<uint8_t> entries;
    uint64_t keysFrom = 0;  // where keys begins in the key area
    std::vector<uint8_t> keys;
  };

  // The block of entry i, read and checked at its first use.
  const Block& blockOf(size_t i) const;
  Block readBlock(size_t b) const;
  // The bytes of the whole pieces of the region from `from` to `to`, each
  // piece's checksum checked; *start becomes the region offset of the first.
  std::vector<uint8_t> readPieces(uint64_t from, uint64_t to, uint64_t* start) const;
  // The entry at i of block b, as stored, unchecked.
  Entry raw(const Block& block, size_t b, size_t i) const;
  // The first key of block b, as a frame holds it.
  const uint8_t* fence(size_t b) const { return tail_.data() + fenceFrom_ + fenceAt_[b]; }
  [[noreturn]] void fail() const;

  std::unique_ptr<File> file_;
  uint64_t regionAt_ = 0;  // where the entries begin in the file
  size_t count_ = 0;
  uint64_t keyBytes_;
  int64_t covered_;
  // Other keys, fence and piece checksums, as read.
  std::vector<uint8_t> tail_;
  std::vector<uint32_t> otherKeys_;
  size_t fenceFrom_ = 0;
  std::vector<uint32_t> fenceAt_;
  size_t crcsFrom_ = 0;
  mutable std::vector<std::unique_ptr<Block>> blocks_;
  mutable bool broken_ = false;
};

}  // namespace vorn

#endif  // SORVANTA_STORE_SNAPSHOT_KEYS_H_
