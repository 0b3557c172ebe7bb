#include "spreadsheets/zip_entries.h"

#include <zip.h>

#include <memory>

namespace sorvanta::xlsx {

ZipEntries::ZipEntries(std::string_view bytes, ZipLimits limits) : limits_(limits) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) {
    zip_error_fini(&error);
    throw ZipError("zip: cannot read the buffer");
  }
  archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (!archive_) {
    zip_source_free(source);
    const std::string message = std::string("zip: ") + zip_error_strerror(&error);
    zip_error_fini(&error);
    throw ZipError(message);
  }
  zip_error_fini(&error);
  const zip_int64_t entries = zip_get_num_entries(archive_, 0);
  if (entries < 0 || static_cast<size_t>(entries) > limits_.maxEntries) {
    zip_discard(archive_);
    archive_ = nullptr;
    throw ZipError("zip: too many entries");
  }
}

ZipEntries::~ZipEntries() {
  if (archive_) zip_discard(archive_);
}

ZipPartStream::~ZipPartStream() { zip_fclose(file_); }

size_t ZipPartStream::read(char* buffer, size_t capacity) {
  const zip_int64_t n = zip_fread(file_, buffer, capacity);
  if (n < 0) throw ZipError("zip: damaged part " + name_);
  const auto count = static_cast<size_t>(n);
  if (totalRead_ + count > maxTotal_) throw ZipError("zip: archive too large");
  totalRead_ += count;
  return count;
}

std::unique_ptr<ZipPartStream> ZipEntries::stream(std::string_view name) {
  const std::string key(name);
  const zip_int64_t index = zip_name_locate(archive_, key.c_str(), ZIP_FL_NOCASE);
  if (index < 0) return nullptr;
  zip_file_t* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
  if (!file) throw ZipError("zip: cannot open " + key);
  return std::unique_ptr<ZipPartStream>(
      new ZipPartStream(file, key, totalRead_, limits_.maxTotalBytes));
}

std::optional<std::string> ZipEntries::read(std::string_view name) {
  const std::string key(name);
  const zip_int64_t index = zip_name_locate(archive_, key.c_str(), ZIP_FL_NOCASE);
  if (index < 0) return std::nullopt;
  std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(
      zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0), &zip_fclose);
  if (!file) throw ZipError("zip: cannot open " + key);
  std::string out;
  char chunk[64 * 1024];
  while (true) {
    const zip_int64_t n = zip_fread(file.get(), chunk, sizeof chunk);
    if (n < 0) throw ZipError("zip: damaged part " + key);
    if (n == 0) break;
    const auto count = static_cast<size_t>(n);
    if (out.size() + count > limits_.maxPartBytes) throw ZipError("zip: part too large: " + key);
    if (totalRead_ + count > limits_.maxTotalBytes) throw ZipError("zip: archive too large");
    totalRead_ += count;
    out.append(chunk, count);
  }
  return out;
}

}  // namespace sorvanta::xlsx
