// Fuzzes our workbook reader with hostile files. The first input byte picks
// what the rest is: an xlsx file (a ZIP archive) read whole with small
// limits, or the text of one XML part pulled through the XML reader.
//
// Whatever the bytes: no read passes the buffer, nothing is allocated
// beyond the limits, and every failure is the reader's own error.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "spreadsheets/workbook.h"
#include "spreadsheets/xlsx_reader.h"
#include "spreadsheets/xml_reader.h"

namespace {

using namespace sorvanta::xlsx;

void readXml(std::string_view text) {
  try {
    XmlReader reader(text);
    for (int events = 0; events < 100000; ++events) {
      const XmlReader::Event e = reader.next();
      if (e == XmlReader::Event::kEof) break;
      if (e == XmlReader::Event::kStart && reader.name() == "skip") reader.skipElement();
      if (e == XmlReader::Event::kStart && reader.name() == "t") (void)reader.readElementText();
    }
  } catch (const XmlError&) {
  }
}

void readXlsx(std::string_view bytes) {
  ReadLimits limits;
  limits.maxFileBytes = 1 << 20;
  limits.zip.maxPartBytes = 1 << 20;
  limits.zip.maxTotalBytes = 4 << 20;
  limits.maxCells = 10000;
  limits.maxSharedStrings = 10000;
  limits.maxSheets = 16;
  try {
    const Workbook wb = readWorkbook(bytes, {}, limits);
    for (const Sheet& sheet : wb.sheets) {
      for (const Row& row : sheet.rows()) {
        for (const Cell& cell : row.cells) (void)cellText(sheet, &cell);
      }
    }
  } catch (const WorkbookFormatError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // An exact-size copy, so a read past the end is caught.
  auto copy = std::make_unique<char[]>(size - 1);
  std::copy(data + 1, data + size, copy.get());
  const std::string_view rest(copy.get(), size - 1);
  if (data[0] % 2 == 0) {
    readXlsx(rest);
  } else {
    readXml(rest);
  }
  return 0;
}
