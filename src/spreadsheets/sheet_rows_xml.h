// The XML of a sheet's unstyled text rows, written by us rather than by the
// workbook library: the export of a hundred thousand sales is millions of
// cells, and writing them here and deflating them at a fast level takes a
// fraction of the library's time for the same cells.
//
// A row is <row r="N"> with one inline-string cell per non-empty text,
// each with its reference ("C7"). Texts go in as the writer's cells do
// (cut to a cell's size, invalid UTF-8 replaced, a literal "_xHHHH_" kept
// literal, characters XML cannot carry written as "_xHHHH_": see
// cellFileText), XML-escaped, and xml:space="preserve" when a text starts
// or ends with white space, so that every reader gives each text back
// unchanged.
//
// Plain C++, no state shared between calls.
#ifndef SORVANTA_SPREADSHEETS_SHEET_ROWS_XML_H_
#define SORVANTA_SPREADSHEETS_SHEET_ROWS_XML_H_

#include <cstdint>
#include <span>
#include <string>

namespace sorvanta::xlsx {

// Appends the row numbered `rowIndex` (0-based) to `out`.
void appendRowXml(std::string& out, uint32_t rowIndex, std::span<const std::string> cells);

// The column's letters: 0 gives "A", 26 "AA".
std::string columnLetters(uint32_t column);

}  // namespace sorvanta::xlsx

#endif  // SORVANTA_SPREADSHEETS_SHEET_ROWS_XML_H_
