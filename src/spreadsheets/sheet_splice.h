// Puts rows written apart into the sheets of a finished xlsx file: each
// sheet part gets the XML rows of a file appended to its own rows, its
// dimension widened to the last cell, and is stored again deflated at a
// fast level. The rest of the archive is copied as it is.
//
// Plain C++; the files must not change during the call.
#ifndef SORVANTA_SPREADSHEETS_SHEET_SPLICE_H_
#define SORVANTA_SPREADSHEETS_SHEET_SPLICE_H_

#include <filesystem>
#include <string>
#include <vector>

namespace sorvanta::xlsx {

struct SheetRowsFile {
  std::string part;             // "xl/worksheets/sheet2.xml"
  std::filesystem::path rows;   // <row> elements, in order, after the sheet's own
  std::string lastCell;         // the dimension's end, "O100001"
};

// The bytes of the xlsx file `xlsx` so changed. Throws WorkbookWriteError
// when the archive or a rows file cannot be read, or a part is not a sheet.
std::string spliceSheetRows(std::string xlsx, const std::vector<SheetRowsFile>& sheets);

}  // namespace sorvanta::xlsx

#endif  // SORVANTA_SPREADSHEETS_SHEET_SPLICE_H_
