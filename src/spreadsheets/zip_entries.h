// ZipEntries: the entries of a ZIP archive held in memory, read one
// by one with limits.
//
// The sizes an archive states are never trusted: a part is read in chunks
// and its bytes counted as they come, so a part read whole that inflates
// beyond `maxPartBytes`, or parts that together go beyond `maxTotalBytes`,
// fail as soon as the limit is passed, whatever the archive claims. A part
// read as a stream (stream()) counts against `maxTotalBytes` only: its
// reader bounds what it holds. A damaged part (bad checksum, unknown
// compression, encryption) fails too.
//
// Names are matched without regard to letter case, as the parts of an
// Office package are.
//
// Plain C++ over libzip. Not thread-safe; one object per reading thread.
#ifndef SORVANTA_SPREADSHEETS_ZIP_ENTRIES_H_
#define SORVANTA_SPREADSHEETS_ZIP_ENTRIES_H_

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

struct zip;
struct zip_file;

namespace sorvanta::xlsx {

class ZipError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ZipLimits {
  size_t maxPartBytes = 64u << 20;    // one part read whole, uncompressed
  size_t maxTotalBytes = 256u << 20;  // every part read, uncompressed
  size_t maxEntries = 10000;
};

// A part read in chunks as it inflates. Lives no longer than its ZipEntries.
class ZipPartStream {
 public:
  ~ZipPartStream();
  ZipPartStream(const ZipPartStream&) = delete;
  ZipPartStream& operator=(const ZipPartStream&) = delete;

  // Fills up to `capacity` bytes; gives how many, 0 at the part's end.
  // Throws ZipError for a damaged part or the total limit passed.
  size_t read(char* buffer, size_t capacity);

 private:
  friend class ZipEntries;
  ZipPartStream(::zip_file* file, std::string name, size_t& totalRead, size_t maxTotal)
      : file_(file), name_(std::move(name)), totalRead_(totalRead), maxTotal_(maxTotal) {}

  ::zip_file* file_;
  std::string name_;
  size_t& totalRead_;
  size_t maxTotal_;
};

class ZipEntries {
 public:
  // Opens the archive in `bytes` (which must outlive this object). Throws
  // ZipError when it is no ZIP archive or lists more than maxEntries.
  ZipEntries(std::string_view bytes, ZipLimits limits = {});
  ~ZipEntries();
  ZipEntries(const ZipEntries&) = delete;
  ZipEntries& operator=(const ZipEntries&) = delete;

  // The whole content of the part, or none when there is no part of that
  // name. Throws ZipError for a damaged part or a limit passed.
  std::optional<std::string> read(std::string_view name);
  // The part as a stream, or null when there is no part of that name.
  // Throws ZipError when it cannot be opened.
  std::unique_ptr<ZipPartStream> stream(std::string_view name);

  // Uncompressed bytes read so far, over every part.
  size_t totalRead() const { return totalRead_; }

 private:
  zip* archive_ = nullptr;
  ZipLimits limits_;
  size_t totalRead_ = 0;
};

}  // namespace sorvanta::xlsx

#endif  // SORVANTA_SPREADSHEETS_ZIP_ENTRIES_H_
