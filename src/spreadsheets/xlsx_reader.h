// readWorkbook: our reader of xlsx workbooks (Office Open XML spreadsheets,
// transitional or strict), from the bytes of the file.
//
// It follows the package's relationships to the workbook part, lists the
// sheets in order with their names, reads the shared strings (rich runs
// joined, phonetic runs left out) and the cells of the sheets asked for:
// cell types s, inlineStr, str, b, n (also when the type is left out), e
// and d; row and cell positions from their `r` attributes, or following
// the previous row or cell when `r` is left out. Escaped characters in
// texts ("_x000D_") are decoded. Styles, formulas (their cached value is
// read), merged cells and everything else are passed over.
//
// A file that breaks the format or a limit fails with WorkbookFormatError,
// and nothing of it is given: no ZIP archive, a missing or malformed part,
// XML with a document type or entity declaration, a shared-string index
// out of range, a number that does not read as a finite number, a row
// beyond ReadLimits::maxRows or a column beyond maxColumns, more cells,
// shared strings or sheets than allowed, parts that inflate to more than
// allowed together.
//
// The sheets and the shared strings, the parts that grow with the rows,
// are read as they inflate: what is held of them at a time is one piece of
// markup or one run of text (at most zip.maxPartBytes), so their size is
// bounded only by zip.maxTotalBytes, and memory by the cells and texts
// kept. The other parts are read whole, each up to zip.maxPartBytes.
//
// Plain C++; runs on any thread.
#ifndef SORVANTA_SPREADSHEETS_XLSX_READER_H_
#define SORVANTA_SPREADSHEETS_XLSX_READER_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string_view>

#include "spreadsheets/workbook.h"
#include "spreadsheets/zip_entries.h"

namespace sorvanta::xlsx {

class WorkbookFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ReadLimits {
  size_t maxFileBytes = 64u << 20;
  ZipLimits zip{};
  uint32_t maxRows = 1048576;   // the spreadsheet's own row count
  uint32_t maxColumns = 16384;  // columns A to XFD
  size_t maxCells = 4000000;    // over every sheet read
  size_t maxSharedStrings = 2000000;
  size_t maxSheets = 1024;
};

// Which sheets get their cells read, by name; an empty filter reads all.
using SheetFilter = std::function<bool(std::string_view name)>;

Workbook readWorkbook(std::string_view bytes, const SheetFilter& wanted = {},
                      const ReadLimits& limits = {});

}  // namespace sorvanta::xlsx

#endif  // SORVANTA_SPREADSHEETS_XLSX_READER_H_
