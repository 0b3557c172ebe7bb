// The texts of a read sheet as a table, for comparing whole rows.
#ifndef SORVANTA_TESTS_SPREADSHEETS_SHEET_TEXTS_H_
#define SORVANTA_TESTS_SPREADSHEETS_SHEET_TEXTS_H_

#include <string>
#include <vector>

#include "spreadsheets/workbook.h"

namespace sorvanta::testing {

using Table = std::vector<std::vector<std::string>>;

// Row by row from row 0 to the last row, each `columns` texts wide.
inline Table sheetTable(const xlsx::Sheet& sheet, size_t columns) {
  Table out;
  for (uint32_t r = 0; r < sheet.rowCount(); ++r) {
    std::vector<std::string> row;
    for (uint32_t c = 0; c < columns; ++c) row.push_back(xlsx::cellText(sheet, sheet.cell(r, c)));
    out.push_back(std::move(row));
  }
  return out;
}

}  // namespace sorvanta::testing

#endif  // SORVANTA_TESTS_SPREADSHEETS_SHEET_TEXTS_H_
