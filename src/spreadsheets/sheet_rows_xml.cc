#include "spreadsheets/sheet_rows_xml.h"

#include <charconv>

#include "spreadsheets/xlsx_writer.h"

namespace sorvanta::xlsx {

namespace {

bool isWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The text (as cellFileText or cellTextFitsAsIs leave it: no character
// that XML cannot carry) with the characters markup takes as entities.
void appendEscaped(std::string& out, const std::string& text) {
  size_t plain = 0;  // start of the run not yet copied
  for (size_t i = 0; i < text.size(); ++i) {
    const char* entity = nullptr;
    switch (text[i]) {
      case '&':
        entity = "&amp;";
        break;
      case '<':
        entity = "&lt;";
        break;
      case '>':
        entity = "&gt;";
        break;
      default:
        continue;
    }
    out.append(text, plain, i - plain);
    plain = i + 1;
    out.append(entity);
  }
  out.append(text, plain, std::string::npos);
}

void appendNumber(std::string& out, uint32_t n) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out.append(digits, end);
}

void appendColumnLetters(std::string& out, uint32_t column) {
  char letters[8];
  size_t n = 0;
  for (uint64_t rest = uint64_t{column} + 1; rest > 0; rest = (rest - 1) / 26) {
    letters[n++] = static_cast<char>('A' + (rest - 1) % 26);
  }
  while (n > 0) out.push_back(letters[--n]);
}

}  // namespace

std::string columnLetters(uint32_t column) {
  std::string letters;
  appendColumnLetters(letters, column);
  return letters;
}

void appendRowXml(std::string& out, uint32_t rowIndex, std::span<const std::string> cells) {
  out.append("<row r=\"");
  appendNumber(out, rowIndex + 1);
  out.append("\">");
  for (size_t col = 0; col < cells.size(); ++col) {
    if (cells[col].empty()) continue;
    std::string changed;
    const std::string* text = &cells[col];
    if (!cellTextFitsAsIs(*text)) {
      changed = cellFileText(*text);
      text = &changed;
    }
    out.append("<c r=\"");
    appendColumnLetters(out, static_cast<uint32_t>(col));
    appendNumber(out, rowIndex + 1);
    out.append("\" t=\"inlineStr\"><is><t");
    if (isWhiteSpace(text->front()) || isWhiteSpace(text->back())) out.append(" xml:space=\"preserve\"");
    out.push_back('>');
    appendEscaped(out, *text);
    out.append("</t></is></c>");
  }
  out.append("</row>");
}

}  // namespace sorvanta::xlsx
