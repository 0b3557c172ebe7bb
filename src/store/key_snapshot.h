// KeySnapshot: the keys of a box and where their frames lie, kept beside
// the box file as "<name>.keys" when the box closes, so that the next open
// fills the key index from it instead of walking every frame of the box
// file (which reads the whole file: at five years of sales, more than a
// gigabyte) and walks only the frames appended since.
//
// The box file stays the only record of the box: the snapshot is a cache.
// It is used only when it fits the box file exactly: the same file (device
// and inode, so a box file restored, replaced or compacted since never
// fits), at least as long as when the snapshot was written, with the same
// last bytes before that length, and the snapshot's own checksum right.
// Anything else, and a snapshot that is missing, leaves the open to walk
// the whole file. Each frame listed is still checked when its value is
// first read (its checksum, and that it holds the listed key), as a frame
// found by the walk is.
//
// Format (little-endian): "VORNKEY1"; the box file's device and inode
// (8 bytes each); the length of the box file described (8); the CRC-32 of
// the up to 4,096 bytes before that length (4); flags (4: bit 0 set when
// the box file holds damaged frames to compact out); the box's
// deleted-entry count (8); the number of frames (8); then per frame,
// in key order: its offset (8), its length (4), and its key as a frame
// holds it (kind byte 0 and 4 bytes, or kind byte 1, a length byte and the
// UTF-8 bytes); last, the CRC-32 of every byte before it (4).
#ifndef SORVANTA_STORE_KEY_SNAPSHOT_H_
#define SORVANTA_STORE_KEY_SNAPSHOT_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/file_system.h"

namespace vorn {

class KeyIndex;

class KeySnapshot {
 public:
  // The snapshot's path for the box file at boxPath (".vorn" becomes ".keys").
  static std::string pathFor(const std::string& boxPath);

  // The snapshot beside the box file, when its header fits box (see above).
  // Only the header is read here, so that this costs the same for any
  // number of keys; the entries and the snapshot's own checksum are read
  // and checked by loadInto(), through the file kept open from here. Never
  // fails: a snapshot that cannot be read is no snapshot.
  static std::optional<KeySnapshot> read(FileSystem& fs, const std::string& boxPath, File& box);

  // Writes the snapshot of index, whose frames all lie in the first covered
  // bytes of box (the box file's length), through a new file that then
  // replaces the old snapshot. Frames found damaged are left out and
  // counted as dead. damaged: the box file holds damaged frames that a
  // compaction should take out. Errors propagate; a snapshot written before
  // stays, and still fits the part of the box file it described.
  static void write(FileSystem& fs, const std::string& boxPath, File& box, const KeyIndex& index,
                    int64_t covered, bool damaged);

  // When the snapshot beside the box file was written for box (the same
  // file) and describes more bytes than box now holds, the file was cut
  // short: gives how many of the frames it lists end past box's end.
  // Otherwise (no snapshot, another file, nothing missing, a snapshot that
  // cannot be read) gives -1. Never fails.
  static int64_t framesPastEnd(FileSystem& fs, const std::string& boxPath, File& box);

  // The length of the box file the snapshot describes.
  int64_t covered() const { return covered_; }
  // Whether the box file holds damaged frames to compact out.
  bool damaged() const { return damaged_; }

  // Inserts the listed frames into index (empty when called) without change
  // events, their values pointing into mapped (the box file's mapping, at
  // least covered() bytes), not yet checked, and adds the snapshot's
  // deleted-entry count. Gives false, with index emptied again, when the
  // entries cannot be read, the snapshot's checksum or header no longer
  // fits, or an entry does not fit (keys out of order, a frame beyond
  // covered()).
  bool loadInto(KeyIndex& index, const uint8_t* mapped);

 private:
  // Reads the whole snapshot and checks it; gives whether it is sound.
  bool readEntries();

  // The snapshot file until its entries are read.
  std::unique_ptr<File> file_;
  int64_t size_ = 0;
  // The header until the entries are read, then the whole snapshot.
  std::vector<uint8_t> bytes_;
  int64_t covered_ = 0;
  int64_t deleted_ = 0;
  uint64_t count_ = 0;
  bool damaged_ = false;
};

}  // namespace vorn

#endif  // SORVANTA_STORE_KEY_SNAPSHOT_H_
