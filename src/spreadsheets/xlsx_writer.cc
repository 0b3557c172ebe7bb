#include "spreadsheets/xlsx_writer.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "spreadsheets/sheet_rows_xml.h"
#include "spreadsheets/xml_reader.h"

namespace sorvanta::xlsx {

namespace {

[[noreturn]] void failWrite(const std::string& what) { throw WorkbookWriteError(what); }

// Decodes one UTF-8 character at `i`; false for a byte that starts none.
bool nextChar(std::string_view s, size_t i, size_t& length) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    length = 1;
    return true;
  }
  length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
  if (length == 0 || i + length > s.size()) return false;
  return isValidUtf8(s.substr(i, length));
}

bool isHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A text as the file must hold it so that readers give it back unchanged:
// a literal "_xHHHH_" would read as an escaped character, so its "_" is
// written escaped ("_x005F_").
void escapeLiteralEscapes(std::string& text) {
  for (size_t i = text.find("_x"); i != std::string::npos; i = text.find("_x", i + 1)) {
    if (i + 7 > text.size() || text[i + 6] != '_' || !isHex(text[i + 2]) || !isHex(text[i + 3]) ||
        !isHex(text[i + 4]) || !isHex(text[i + 5])) {
      continue;
    }
    text.replace(i, 1, "_x005F_");
    i += 6;
  }
}

// A character that XML 1.0 cannot carry, or one a reader would not give
// back as it is (a carriage return reads back as a line feed): every
// control character but tab and line feed, U+FFFE and U+FFFF. `i` is the
// start of a character of valid UTF-8; its length is set.
bool needsEscape(std::string_view s, size_t i, size_t& length, char32_t& codePoint) {
  const auto c = static_cast<unsigned char>(s[i]);
  length = 1;
  if (c < 0x20) {
    codePoint = c;
    return c != '\t' && c != '\n';
  }
  if (c == 0xEF && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0xBF &&
      (static_cast<unsigned char>(s[i + 2]) & 0xFE) == 0xBE) {
    length = 3;
    codePoint = static_cast<unsigned char>(s[i + 2]) == 0xBE ? 0xFFFE : 0xFFFF;
    return true;
  }
  return false;
}

// Every character XML cannot carry written as "_xHHHH_", which readers
// decode back into it.
void escapeForbiddenCharacters(std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  size_t copied = 0;
  for (size_t i = 0; i < text.size();) {
    size_t length = 0;
    char32_t cp = 0;
    if (!needsEscape(text, i, length, cp)) {
      i += length;
      continue;
    }
    out.append(text, copied, i - copied);
    out.append("_x");
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(cp >> shift) & 0xF]);
    out.push_back('_');
    i += length;
    copied = i;
  }
  if (copied == 0) return;
  out.append(text, copied, std::string::npos);
  text = std::move(out);
}

}  // namespace

std::string cellSafeText(std::string_view text) {
  std::string out;
  size_t units = 0;
  size_t i = 0;
  while (i < text.size()) {
    size_t length = 0;
    std::string_view ch = "\xEF\xBF\xBD";  // U+FFFD
    if (nextChar(text, i, length)) {
      ch = text.substr(i, length);
    } else {
      length = 1;
    }
    const size_t chUnits = ch.size() == 4 ? 2 : 1;
    if (units + chUnits > XlsxWriter::kMaxCellChars) break;
    units += chUnits;
    out.append(ch);
    i += length;
  }
  return out;
}

XlsxWriter::XlsxWriter() {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / "sorvanta-xlsx-XXXXXX").string();
  if (!mkdtemp(pattern.data())) failWrite("cannot make a temporary folder");
  folder_ = pattern;  // mkdtemp makes it 0700
  const std::string file = (folder_ / "workbook.xlsx").string();
  const std::string tmp = folder_.string();
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  options.tmpdir = const_cast<char*>(tmp.c_str());
  workbook_ = workbook_new_opt(file.c_str(), &options);
  if (!workbook_) {
    std::filesystem::remove_all(folder_, ec);
    failWrite("cannot start the workbook");
  }
  header_ = workbook_add_format(workbook_);
  format_set_bold(header_);
  format_set_font_color(header_, 0xFFFFFF);
  format_set_pattern(header_, LXW_PATTERN_SOLID);
  format_set_bg_color(header_, 0x0A5AFF);
  hint_ = workbook_add_format(workbook_);
  format_set_italic(hint_);
  format_set_font_color(hint_, 0x888888);
  example_ = workbook_add_format(workbook_);
  format_set_pattern(example_, LXW_PATTERN_SOLID);
  format_set_bg_color(example_, 0xF5F5F5);
}

XlsxWriter::~XlsxWriter() {
  if (rowsFile_) std::fclose(rowsFile_);
  if (workbook_) {
    // Closing writes the file; it goes with the folder.
    workbook_close(workbook_);
  }
  std::error_code ec;
  std::filesystem::remove_all(folder_, ec);
}

void XlsxWriter::addSheet(std::string_view name, std::span<const double> widths) {
  if (!workbook_) failWrite("workbook already finished");
  const std::string n(name);
  if (workbook_validate_sheet_name(workbook_, n.c_str()) != LXW_NO_ERROR) {
    failWrite("sheet name refused: " + n);
  }
  endRecordRows();
  sheet_ = workbook_add_worksheet(workbook_, n.c_str());
  if (!sheet_) failWrite("cannot add the sheet " + n);
  ++sheetCount_;
  columns_ = 0;
  for (size_t col = 0; col < widths.size(); ++col) {
    const auto c = static_cast<lxw_col_t>(col);
    if (worksheet_set_column(sheet_, c, c, widths[col], nullptr) != LXW_NO_ERROR) {
      failWrite("cannot set a column width");
    }
  }
  nextRow_ = 0;
}

bool cellTextFitsAsIs(const std::string& text) {
  if (text.size() > XlsxWriter::kMaxCellChars) return false;
  // One pass over the bytes; UTF-8 is checked apart only when a byte is
  // not ASCII. U+FFFE and U+FFFF are EF BF BE and EF BF BF.
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  bool ascii = true;
  for (; p < end; ++p) {
    const unsigned char c = *p;
    if (c < 0x20) {
      if (c != '\t' && c != '\n') return false;
    } else if (c >= 0x80) {
      ascii = false;
      if (c == 0xEF && end - p >= 3 && p[1] == 0xBF && (p[2] & 0xFE) == 0xBE) return false;
    } else if (c == '_' && end - p >= 2 && p[1] == 'x') {
      return false;
    }
  }
  return ascii || isValidUtf8(text);
}

std::string cellFileText(std::string_view text) {
  std::string safe = cellSafeText(text);
  escapeLiteralEscapes(safe);
  escapeForbiddenCharacters(safe);
  return safe;
}

void XlsxWriter::writeCell(uint32_t column, const std::string& text, lxw_format* format) {
  lxw_error error;
  const auto col = static_cast<lxw_col_t>(column);
  if (text.empty()) {
    if (!format) return;
    error = worksheet_write_blank(sheet_, nextRow_, col, format);
  } else if (cellTextFitsAsIs(text)) {
    error = worksheet_write_string(sheet_, nextRow_, col, text.c_str(), format);
  } else {
    error = worksheet_write_string(sheet_, nextRow_, col, cellFileText(text).c_str(), format);
  }
  if (error != LXW_NO_ERROR) failWrite(std::string("cannot write a cell: ") + lxw_strerror(error));
}

lxw_format* XlsxWriter::formatOf(RowStyle style) const {
  switch (style) {
    case RowStyle::kHeader:
      return header_;
    case RowStyle::kHint:
      return hint_;
    case RowStyle::kExample:
      return example_;
    case RowStyle::kRecord:
      break;
  }
  return nullptr;
}

void XlsxWriter::writeRow(RowStyle style, std::span<const std::string> cells) {
  if (!sheet_) failWrite("no sheet to write into");
  if (nextRow_ >= LXW_ROW_MAX) failWrite("too many rows for one sheet");
  if (cells.size() > LXW_COL_MAX) failWrite("too many columns for one sheet");
  columns_ = std::max(columns_, static_cast<uint32_t>(cells.size()));
  if (style == RowStyle::kRecord) {
    writeRecordRow(cells);
    return;
  }
  if (rowsFile_) failWrite("a styled row after the record rows of a sheet");
  lxw_format* format = formatOf(style);
  for (size_t col = 0; col < cells.size(); ++col) {
    writeCell(static_cast<uint32_t>(col), cells[col], format);
  }
  ++nextRow_;
}

void XlsxWriter::writeRecordRow(std::span<const std::string> cells) {
  if (!rowsFile_) {
    const std::filesystem::path path = folder_ / ("rows-" + std::to_string(sheetCount_) + ".xml");
    rowsFile_ = std::fopen(path.c_str(), "wb");
    if (!rowsFile_) failWrite("cannot write the rows of a sheet");
    recordSheets_.push_back({"xl/worksheets/sheet" + std::to_string(sheetCount_) + ".xml", path, ""});
  }
  appendRowXml(rowsBuffer_, nextRow_, cells);
  ++nextRow_;
  recordSheets_.back().lastCell = columnLetters(std::max(columns_, 1u) - 1) + std::to_string(nextRow_);
  if (rowsBuffer_.size() >= (1u << 20)) flushRecordRows();
}

void XlsxWriter::flushRecordRows() {
  if (std::fwrite(rowsBuffer_.data(), 1, rowsBuffer_.size(), rowsFile_) != rowsBuffer_.size()) {
    failWrite("cannot write the rows of a sheet");
  }
  rowsBuffer_.clear();
}

void XlsxWriter::endRecordRows() {
  if (!rowsFile_) return;
  flushRecordRows();
  const bool closed = std::fclose(rowsFile_) == 0;
  rowsFile_ = nullptr;
  if (!closed) failWrite("cannot write the rows of a sheet");
}

void XlsxWriter::writeRow(RowStyle style, std::span<const std::string_view> cells) {
  std::vector<std::string> texts(cells.begin(), cells.end());
  writeRow(style, std::span<const std::string>(texts));
}

std::string XlsxWriter::finish() {
  if (!workbook_) failWrite("workbook already finished");
  endRecordRows();
  const lxw_error error = workbook_close(workbook_);
  workbook_ = nullptr;
  if (error != LXW_NO_ERROR)
    failWrite(std::string("cannot write the workbook: ") + lxw_strerror(error));
  std::ifstream in(folder_ / "workbook.xlsx", std::ios::binary);
  if (!in) failWrite("cannot read the written workbook");
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) failWrite("cannot read the written workbook");
  if (recordSheets_.empty()) return bytes;
  return spliceSheetRows(std::move(bytes), recordSheets_);
}

}  // namespace sorvanta::xlsx
