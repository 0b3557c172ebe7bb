#include "spreadsheets/sheet_splice.h"

#include <zip.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "spreadsheets/xlsx_writer.h"

namespace sorvanta::xlsx {

namespace {

[[noreturn]] void failSplice(const std::string& what) { throw WorkbookWriteError(what); }

// The bytes of a sheet part: its XML up to where the rows go, the rows
// file, then the rest of its XML; read by libzip when the archive closes.
struct SplicedPart {
  std::string head;
  std::filesystem::path rows;
  std::string tail;
  std::FILE* file = nullptr;
  uint64_t rowsSize = 0;
  uint64_t offset = 0;  // bytes given so far
  zip_error_t error{};

  uint64_t size() const { return head.size() + rowsSize + tail.size(); }

  zip_int64_t read(char* out, zip_uint64_t length) {
    uint64_t given = 0;
    while (given < length && offset < size()) {
      size_t n = 0;
      if (offset < head.size()) {
        n = std::min<uint64_t>(length - given, head.size() - offset);
        std::memcpy(out + given, head.data() + offset, n);
      } else if (offset < head.size() + rowsSize) {
        n = std::fread(out + given, 1, std::min<uint64_t>(length - given, head.size() + rowsSize - offset), file);
        if (n == 0) {
          zip_error_set(&error, ZIP_ER_READ, errno);
          return -1;
        }
      } else {
        const uint64_t at = offset - head.size() - rowsSize;
        n = std::min<uint64_t>(length - given, tail.size() - at);
        std::memcpy(out + given, tail.data() + at, n);
      }
      given += n;
      offset += n;
    }
    return static_cast<zip_int64_t>(given);
  }
};

zip_int64_t splicedSource(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
  auto* part = static_cast<SplicedPart*>(state);
  switch (command) {
    case ZIP_SOURCE_OPEN:
      part->file = std::fopen(part->rows.c_str(), "rb");
      if (!part->file) {
        zip_error_set(&part->error, ZIP_ER_OPEN, errno);
        return -1;
      }
      part->offset = 0;
      return 0;
    case ZIP_SOURCE_READ:
      return part->read(static_cast<char*>(data), length);
    case ZIP_SOURCE_CLOSE:
      if (part->file) std::fclose(part->file);
      part->file = nullptr;
      return 0;
    case ZIP_SOURCE_STAT: {
      auto* st = static_cast<zip_stat_t*>(data);
      zip_stat_init(st);
      st->size = part->size();
      st->valid |= ZIP_STAT_SIZE;
      return sizeof(*st);
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&part->error, data, length);
    case ZIP_SOURCE_FREE:
      if (part->file) std::fclose(part->file);
      zip_error_fini(&part->error);
      delete part;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                            ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
      zip_error_set(&part->error, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

std::string entryText(zip_t* archive, zip_uint64_t index) {
  zip_file_t* file = zip_fopen_index(archive, index, 0);
  if (!file) failSplice("cannot open a sheet of the written workbook");
  std::string text;
  char buffer[16384];
  zip_int64_t n = 0;
  while ((n = zip_fread(file, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  zip_fclose(file);
  if (n < 0) failSplice("cannot read a sheet of the written workbook");
  return text;
}

// The sheet's XML cut where the rows go, its dimension set to A1:lastCell.
std::unique_ptr<SplicedPart> cutSheet(std::string xml, const SheetRowsFile& sheet) {
  const std::string dimension = "<dimension ref=\"";
  if (const size_t at = xml.find(dimension); at != std::string::npos) {
    const size_t start = at + dimension.size();
    const size_t end = xml.find('"', start);
    if (end == std::string::npos) failSplice("a sheet of the written workbook is damaged");
    xml.replace(start, end - start, "A1:" + sheet.lastCell);
  }
  auto part = std::make_unique<SplicedPart>();
  zip_error_init(&part->error);
  part->rows = sheet.rows;
  std::error_code ec;
  part->rowsSize = std::filesystem::file_size(sheet.rows, ec);
  if (ec) failSplice("cannot read the rows of a sheet");
  if (const size_t at = xml.find("</sheetData>"); at != std::string::npos) {
    part->head = xml.substr(0, at);
    part->tail = xml.substr(at);
  } else if (const size_t empty = xml.find("<sheetData/>"); empty != std::string::npos) {
    part->head = xml.substr(0, empty) + "<sheetData>";
    part->tail = "</sheetData>" + xml.substr(empty + std::strlen("<sheetData/>"));
  } else {
    failSplice("a part of the written workbook is not a sheet");
  }
  return part;
}

// The bytes a buffer source holds.
std::string sourceBytes(zip_source_t* source) {
  if (zip_source_open(source) < 0) failSplice("cannot read the written workbook");
  std::string bytes;
  char buffer[65536];
  zip_int64_t n = 0;
  while ((n = zip_source_read(source, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(n));
  zip_source_close(source);
  if (n < 0) failSplice("cannot read the written workbook");
  return bytes;
}

}  // namespace

std::string spliceSheetRows(std::string xlsx, const std::vector<SheetRowsFile>& sheets) {
  // Rewritten in memory: libzip writes a file through a temporary one named
  // with the crypto library's random numbers, whose per-thread state a
  // worker thread would leave behind.
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(xlsx.data(), xlsx.size(), 0, &error);
  zip_t* archive = source ? zip_open_from_source(source, 0, &error) : nullptr;
  zip_error_fini(&error);
  if (!archive) {
    if (source) zip_source_free(source);
    failSplice("cannot open the written workbook");
  }
  zip_source_keep(source);
  try {
    for (const SheetRowsFile& sheet : sheets) {
      const zip_int64_t index = zip_name_locate(archive, sheet.part.c_str(), 0);
      if (index < 0) failSplice("the written workbook has no " + sheet.part);
      const auto at = static_cast<zip_uint64_t>(index);
      std::unique_ptr<SplicedPart> part = cutSheet(entryText(archive, at), sheet);
      zip_source_t* source = zip_source_function(archive, splicedSource, part.get());
      if (!source) failSplice("cannot add the rows of a sheet");
      part.release();  // the source owns it now
      // Stored as a new entry: libzip keeps a replaced entry's own level
      // (the highest here) when the method stays deflate.
      zip_int64_t added = -1;
      if (zip_delete(archive, at) == 0) added = zip_file_add(archive, sheet.part.c_str(), source, 0);
      if (added < 0) {
        zip_source_free(source);
        failSplice("cannot add the rows of a sheet");
      }
      if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(added), ZIP_CM_DEFLATE, 1) < 0) {
        failSplice("cannot set the compression");
      }
    }
    if (zip_close(archive) < 0) {
      failSplice(std::string("cannot write the workbook: ") + zip_strerror(archive));
    }
  } catch (...) {
    zip_discard(archive);
    zip_source_free(source);
    throw;
  }
  std::string bytes;
  try {
    bytes = sourceBytes(source);
  } catch (...) {
    zip_source_free(source);
    throw;
  }
  zip_source_free(source);
  return bytes;
}

}  // namespace sorvanta::xlsx
