// ZipEntries: the entries of a ZIP archive held in memory, read one
// by one with limits.
//
// The sizes an archive states are never trusted: a part is read in chunks
// and its bytes counted as they come, so a part that inflates beyond
// `maxPartBytes`, or parts that together go beyond `maxTotalBytes`, fail
// as soon as the limit is passed, whatever the archive claims. A damaged
// part (bad checksum, unknown compression, encryption) fails too.
//
// Names are matched without regard to letter case, as the parts of an
// Office package are.
//
// Plain C++ over libzip. Not thread-safe; one object per reading thread.
#ifndef SORVANTA_SPREADSHEETS_ZIP_ENTRIES_H_
#define SORVANTA_SPREADSHEETS_ZIP_ENTRIES_H_

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct zip;

namespace sorvanta::xlsx {

class ZipError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ZipLimits {
  size_t maxPartBytes = 64u << 20;    // one part, uncompressed
  size_t maxTotalBytes = 256u << 20;  // every part read, uncompressed
  size_t maxEntries = 10000;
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

  // Uncompressed bytes read so far, over every part.
  size_t totalRead() const { return totalRead_; }

 private:
  zip* archive_ = nullptr;
  ZipLimits limits_;
  size_t totalRead_ = 0;
};

}  // namespace sorvanta::xlsx

#endif  // SORVANTA_SPREADSHEETS_ZIP_ENTRIES_H_
