#include "store/chunked_file.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "store/file_system.h"

namespace vorn {

ChunkedFileReader::ChunkedFileReader(File& file) : file_(file), buffer_(kChunkSize) {}

size_t ChunkedFileReader::fillChunk(size_t n) {
  const size_t remaining = available();
  if (remaining >= n) return remaining;
  if (buffer_.size() < n) {
    std::vector<uint8_t> larger(n);
    std::memcpy(larger.data(), data(), remaining);
    buffer_.swap(larger);
  } else if (remaining != 0 && position_ != 0) {
    std::memmove(buffer_.data(), data(), remaining);
  }
  position_ = 0;
  size_ = remaining;
  const size_t read = file_.readAt(buffer_.data() + size_, buffer_.size() - size_, fileOffset_);
  size_ += read;
  fileOffset_ += static_cast<int64_t>(read);
  return size_;
}

void ChunkedFileReader::skip(int64_t n) {
  if (n <= static_cast<int64_t>(available())) {
    position_ += static_cast<size_t>(n);
    return;
  }
  // Past the buffered bytes: the bytes in between are dead and never read.
  fileOffset_ = readOffset() + n;
  position_ = size_ = 0;
}

ChunkedFileWriter::ChunkedFileWriter(File& file) : file_(file) {
  pending_.reserve(kFlushThreshold + kFlushThreshold / 2);
}

void ChunkedFileWriter::write(const uint8_t* data, size_t n) {
  if (pending_.empty() && n >= kFlushThreshold) {
    writeOut(data, n);  // a whole chunk already: no copy needed
    return;
  }
  pending_.insert(pending_.end(), data, data + n);
  if (pending_.size() >= kFlushThreshold) flush();
}

void ChunkedFileWriter::flush() {
  if (pending_.empty()) return;
  writeOut(pending_.data(), pending_.size());
  pending_.clear();
}

void ChunkedFileWriter::writeOut(const uint8_t* data, size_t n) {
  size_t done = 0;
  while (done < n) {
    const size_t w = file_.writeAt(data + done, n - done, written_ + static_cast<int64_t>(done));
    if (w == 0) throw std::system_error(EIO, std::generic_category(), "write (no progress)");
    done += w;
  }
  written_ += static_cast<int64_t>(n);
}

}  // namespace vorn
