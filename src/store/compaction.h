// Compaction: one rewrite of a box file that keeps only the frames the box
// can still reach, as raw bytes (nothing is decoded or enciphered again), in
// their old file order, in the compacted file "<name>.vornc" beside the box
// file "<name>.vorn", which it then replaces. Each frame's checksum is
// checked as it is copied: a damaged frame is left out (dropped()), never
// carried into the new file.
//
// The copy may be spread over several calls of copy(), and batches may be
// appended to the box file in between: everything appended after the start
// is copied as it is by finish(). Until replace() the box file is untouched,
// so a process that dies at any point leaves a box file holding every
// stored frame; the box's next open deletes a ".vornc" left behind while a
// ".vorn" exists.
//
// Durability: finish() makes the compacted file durable (fdatasync) before
// replace() renames it over the box file; the caller then syncs the folder.
// Without that order a power cut could leave a box file whose new name is
// durable but whose bytes are not.
#ifndef SORVANTA_STORE_COMPACTION_H_
#define SORVANTA_STORE_COMPACTION_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "store/chunked_file.h"

namespace vorn {

class File;
class FileSystem;

class Compaction {
 public:
  // A stored frame: its offset in the box file and its length.
  struct Span {
    int64_t offset;
    int64_t length;
  };

  // The compacted file's path for the box file at boxPath (".vorn" becomes
  // ".vornc").
  static std::string compactedPath(const std::string& boxPath);

  // Starts a rewrite of the box file at boxPath, read through box (its open
  // handle), keeping frames (any order; a frame given twice is copied once),
  // which all lie before end, the box file's length now; their checksums
  // start from crcStart (the box's cipher key checksum, 0 without one).
  // Creates the compacted file, emptied when present. fs and box must
  // outlive the compaction.
  Compaction(FileSystem& fs, std::string boxPath, File& box, std::vector<Span> frames, int64_t end,
             uint32_t crcStart = 0);
  // Deletes the compacted file unless replace() has put it in place.
  ~Compaction();
  Compaction(const Compaction&) = delete;
  Compaction& operator=(const Compaction&) = delete;

  // Copies frames until at least budget bytes have been copied by this call
  // or all are; gives whether all are. Fails with VornError "Could not
  // compact box: Unexpected EOF." when the box file does not hold a frame
  // in full.
  bool copy(size_t budget);
  // Makes what was copied so far durable, so that finish() has little left
  // to sync.
  void sync();

  // Precondition: copy() gave true. Copies the bytes appended to the box
  // file since the start (end to boxLength) and makes the compacted file
  // durable. Fails with the Unexpected EOF VornError when the box file is
  // shorter than boxLength.
  void finish(int64_t boxLength);
  // Precondition: finish() succeeded. Renames the compacted file over the box
  // file and gives its handle, which is now the box file's. On failure
  // nothing has changed.
  std::unique_ptr<File> replace();

  // The offset in the compacted file of the frame stored at oldOffset of
  // the box file, or -1 when that frame was not copied.
  // Precondition: finish() succeeded.
  int64_t newOffset(int64_t oldOffset) const;
  // The frames left out because their checksum was wrong, in file order.
  const std::vector<Span>& dropped() const { return dropped_; }
  // Whether the frame at oldOffset was left out as damaged.
  bool wasDropped(int64_t oldOffset) const;
  // The compacted file's length. Precondition: finish() succeeded.
  int64_t length() const { return writer_->size(); }
  // The compacted file. Precondition: replace() has not taken it.
  File& file() { return *out_; }

 private:
  // Copies n bytes from the reader's read offset on.
  void copyBytes(int64_t n);
  void abandon() noexcept;

  FileSystem& fs_;
  std::string boxPath_;
  std::string path_;
  std::vector<Span> frames_;  // sorted by offset, no repeats
  int64_t end_;
  size_t next_ = 0;          // the next frame of frames_ to copy
  int64_t snapshotBytes_ = 0;  // bytes of frames_ in the compacted file
  std::unique_ptr<File> out_;
  std::unique_ptr<ChunkedFileReader> reader_;
  std::unique_ptr<ChunkedFileWriter> writer_;
  std::vector<int64_t> newOffsets_;  // of frames_, filled as they are copied; -1: dropped
  std::vector<Span> dropped_;
  uint32_t crcStart_;
  bool replaced_ = false;
};

}  // namespace vorn

#endif  // SORVANTA_STORE_COMPACTION_H_
