// ChunkedFileReader and ChunkedFileWriter: the buffered reader and writer
// that compaction copies raw frame bytes with, so that a box file of any
// size is copied through a few small buffers.
//
// The reader walks a file front to back in chunks of 64000 bytes; a single
// request for more gets a buffer of its own size. The writer collects
// copies of the byte ranges handed to it (the reader reuses its buffer) and
// writes them in chunks of at least 64000 bytes.
//
// Both read and write at explicit offsets, so they share a file handle with
// other users without disturbing them. File errors propagate as the
// FileSystem reports them (std::system_error).
#ifndef SORVANTA_STORE_CHUNKED_FILE_H_
#define SORVANTA_STORE_CHUNKED_FILE_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorn {

class File;

class ChunkedFileReader {
 public:
  static constexpr size_t kChunkSize = 64000;

  // Reads file from its first byte on. file must outlive the reader.
  explicit ChunkedFileReader(File& file);

  // The position in the file of the next unread byte.
  int64_t readOffset() const { return fileOffset_ - static_cast<int64_t>(available()); }
  // Unread bytes in the buffer, starting at data().
  size_t available() const { return size_ - position_; }
  const uint8_t* data() const { return buffer_.data() + position_; }

  // Makes at least n bytes available when the file still holds them, and
  // gives the number available (fewer than n only at the end of the file).
  size_t fillChunk(size_t n);
  // Moves the read offset on by n bytes. Bytes that are not buffered are
  // not read at all.
  void skip(int64_t n);

 private:
  File& file_;
  std::vector<uint8_t> buffer_;
  size_t size_ = 0;        // valid bytes in the buffer
  size_t position_ = 0;    // next unread byte in the buffer
  int64_t fileOffset_ = 0; // file position just after the buffered bytes
};

class ChunkedFileWriter {
 public:
  static constexpr size_t kFlushThreshold = 64000;

  // Writes file from its first byte on. file must outlive the writer.
  explicit ChunkedFileWriter(File& file);

  // Takes a copy of n bytes; writes what it holds once that is at least
  // the threshold.
  void write(const uint8_t* data, size_t n);
  // Writes whatever it holds.
  void flush();
  // The bytes handed over so far, written or held.
  int64_t size() const { return written_ + static_cast<int64_t>(pending_.size()); }

 private:
  void writeOut(const uint8_t* data, size_t n);

  File& file_;
  std::vector<uint8_t> pending_;
  int64_t written_ = 0;
};

}  // namespace vorn

#endif  // SORVANTA_STORE_CHUNKED_FILE_H_
