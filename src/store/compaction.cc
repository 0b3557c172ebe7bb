#include "store/compaction.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "store/crc32.h"
#include "store/file_system.h"
#include "store/little_endian.h"
#include "store/vorn_error.h"

namespace vorn {
namespace {

[[noreturn]] void unexpectedEof() { throw VornError("Could not compact box: Unexpected EOF."); }

}  // namespace

std::string Compaction::compactedPath(const std::string& boxPath) {
  std::string path = boxPath;
  if (path.ends_with(".vorn")) path.resize(path.size() - 5);
  return path + ".vornc";
}

Compaction::Compaction(FileSystem& fs, std::string boxPath, File& box, std::vector<Span> frames,
                       int64_t end, uint32_t crcStart)
    : fs_(fs),
      boxPath_(std::move(boxPath)),
      path_(compactedPath(boxPath_)),
      frames_(std::move(frames)),
      end_(end),
      crcStart_(crcStart) {
  std::sort(frames_.begin(), frames_.end(),
            [](const Span& a, const Span& b) { return a.offset < b.offset; });
  frames_.erase(std::unique(frames_.begin(), frames_.end(),
                            [](const Span& a, const Span& b) { return a.offset == b.offset; }),
                frames_.end());
  newOffsets_.reserve(frames_.size());
  // A file left by an earlier attempt of this process is not worth keeping.
  if (fs_.exists(path_)) fs_.remove(path_);
  out_ = fs_.create(path_);
  reader_ = std::make_unique<ChunkedFileReader>(box);
  writer_ = std::make_unique<ChunkedFileWriter>(*out_);
}

Compaction::~Compaction() {
  if (!replaced_) abandon();
}

void Compaction::abandon() noexcept {
  writer_.reset();
  out_.reset();
  try {
    fs_.remove(path_);
  } catch (...) {
    // Left behind: the box's next open deletes it.
  }
}

void Compaction::copyBytes(int64_t n) {
  while (n > 0) {
    const size_t want = static_cast<size_t>(std::min<int64_t>(n, ChunkedFileReader::kChunkSize));
    const size_t got = std::min(reader_->fillChunk(want), want);
    if (got < want) unexpectedEof();
    writer_->write(reader_->data(), got);
    reader_->skip(static_cast<int64_t>(got));
    n -= static_cast<int64_t>(got);
  }
}

bool Compaction::copy(size_t budget) {
  size_t copied = 0;
  while (next_ < frames_.size()) {
    if (copied >= budget) return false;
    const Span& frame = frames_[next_];
    if (frame.offset + frame.length > end_) unexpectedEof();
    const int64_t gap = frame.offset - reader_->readOffset();
    if (gap < 0) throw std::logic_error("compaction: frames overlap");
    reader_->skip(gap);
    // A frame longer than a chunk is read through a buffer made for it.
    const size_t length = static_cast<size_t>(frame.length);
    if (reader_->fillChunk(length) < length) unexpectedEof();
    const uint8_t* bytes = reader_->data();
    if (length >= 8 && crc32(bytes, length - 4, crcStart_) == load32(bytes + length - 4)) {
      newOffsets_.push_back(writer_->size());
      writer_->write(bytes, length);
      snapshotBytes_ += frame.length;
    } else {
      newOffsets_.push_back(-1);
      dropped_.push_back(frame);
    }
    reader_->skip(frame.length);
    copied += length;
    ++next_;
  }
  return true;
}

void Compaction::sync() {
  writer_->flush();
  out_->sync();
}

void Compaction::finish(int64_t boxLength) {
  const int64_t gap = end_ - reader_->readOffset();
  if (gap > 0) reader_->skip(gap);
  copyBytes(boxLength - end_);
  writer_->flush();
  out_->sync();
}

std::unique_ptr<File> Compaction::replace() {
  fs_.rename(path_, boxPath_);
  replaced_ = true;
  out_->renamed(boxPath_);  // its errors name the box file from now on
  return std::move(out_);
}

bool Compaction::wasDropped(int64_t oldOffset) const {
  auto it = std::lower_bound(dropped_.begin(), dropped_.end(), oldOffset,
                             [](const Span& span, int64_t offset) { return span.offset < offset; });
  return it != dropped_.end() && it->offset == oldOffset;
}

int64_t Compaction::newOffset(int64_t oldOffset) const {
  if (oldOffset >= end_) return oldOffset - end_ + snapshotBytes_;
  auto it = std::lower_bound(frames_.begin(), frames_.end(), oldOffset,
                             [](const Span& span, int64_t offset) { return span.offset < offset; });
  if (it == frames_.end() || it->offset != oldOffset) return -1;
  return newOffsets_[static_cast<size_t>(it - frames_.begin())];
}

}  // namespace vorn
