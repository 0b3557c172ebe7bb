// XlsxWriter: writes an xlsx workbook of text cells, sheet by sheet and row
// by row, and gives the file's bytes.
//
// Every cell is written as a text cell, so nothing a record holds can turn
// into a number, a date or a formula. A text longer than a cell can hold
// (32,767 characters) is cut to fit; bytes that are not UTF-8 become
// U+FFFD. The workbook holds exactly the sheets added, in that order.
//
// Row styles: a header row is bold, white on the fill FF0A5AFF; a hint row
// italic in FF888888; an example row has the fill FFF5F5F5; a record row
// no style of its own.
//
// libxlsxwriter writes only to files: the workbook is written into a
// private temporary folder (mode 0700), read back by finish() and the
// folder removed. Rows are streamed to disk as they are written, so memory
// stays small whatever the number of rows. Record rows are written by us
// (sheet_rows_xml.h) into a file of the sheet's own and put into the sheet
// at finish() (sheet_splice.h): the library's cell writing and deflate take
// several times as long for an export of many rows. Styled rows of a sheet
// therefore come before its record rows.
//
// Plain C++; one writer per thread, any thread.
#ifndef SORVANTA_SPREADSHEETS_XLSX_WRITER_H_
#define SORVANTA_SPREADSHEETS_XLSX_WRITER_H_

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "spreadsheets/sheet_splice.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace sorvanta::xlsx {

class WorkbookWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class RowStyle { kRecord, kHeader, kHint, kExample };

class XlsxWriter {
 public:
  // Most characters a cell holds, counted in UTF-16 code units.
  static constexpr size_t kMaxCellChars = 32767;

  // Throws WorkbookWriteError when the temporary folder or the workbook
  // cannot be made.
  XlsxWriter();
  ~XlsxWriter();
  XlsxWriter(const XlsxWriter&) = delete;
  XlsxWriter& operator=(const XlsxWriter&) = delete;

  // A new sheet after the others; the rows written next go into it, from
  // row 0. `widths`: the width of each column from column 0, in characters
  // of the default font. Throws for a name the format refuses (empty,
  // longer than 31 characters, repeated, or with []:*?/\).
  void addSheet(std::string_view name, std::span<const double> widths);

  // The next row of the current sheet, one text per column from column 0.
  // An empty text leaves its cell empty (styled, for a styled row). Throws
  // for a styled row after a record row of the same sheet.
  void writeRow(RowStyle style, std::span<const std::string> cells);
  void writeRow(RowStyle style, std::span<const std::string_view> cells);

  // Closes the workbook and gives the xlsx file's bytes. The writer is
  // spent afterwards.
  std::string finish();

 private:
  // `text` must stay alive and unchanged during the call.
  void writeCell(uint32_t column, const std::string& text, lxw_format* format);
  lxw_format* formatOf(RowStyle style) const;
  void writeRecordRow(std::span<const std::string> cells);
  // Writes the buffered record rows to the sheet's rows file.
  void flushRecordRows();
  void endRecordRows();

  std::filesystem::path folder_;
  lxw_workbook* workbook_ = nullptr;
  lxw_worksheet* sheet_ = nullptr;
  lxw_format* header_ = nullptr;
  lxw_format* hint_ = nullptr;
  lxw_format* example_ = nullptr;
  uint32_t nextRow_ = 0;
  uint32_t sheetCount_ = 0;
  uint32_t columns_ = 0;  // the current sheet's widest row
  // The current sheet's record rows: its rows file, open from the first.
  std::FILE* rowsFile_ = nullptr;
  std::string rowsBuffer_;
  std::vector<SheetRowsFile> recordSheets_;
};

// `text` as a cell may hold it: invalid UTF-8 replaced with U+FFFD, then
// cut after kMaxCellChars UTF-16 code units (never inside a character).
std::string cellSafeText(std::string_view text);

// True when `text` goes into the file as it is: valid UTF-8, short enough
// for a cell, with no "_x" that a reader could take for an escape and no
// character that needs one (below).
bool cellTextFitsAsIs(const std::string& text);
// The text as the file holds it when it does not fit as it is: made
// cell-safe, a literal "_xHHHH_" written with its "_" escaped ("_x005F_"),
// and every character XML 1.0 cannot carry or a reader would change
// written as "_xHHHH_": the control characters other than tab and line
// feed (a carriage return included), U+FFFE and U+FFFF. Readers decode
// these escapes, so the cell reads back as the text.
std::string cellFileText(std::string_view text);

}  // namespace sorvanta::xlsx

#endif  // SORVANTA_SPREADSHEETS_XLSX_WRITER_H_
