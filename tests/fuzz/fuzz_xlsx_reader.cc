// Fuzzes our workbook reader with hostile files. The first input byte picks
// what the rest is: an xlsx file (a ZIP archive) read whole with small
// limits, the text of one XML part pulled through the XML reader, or that
// text read both whole and as a stream given in chunks (of a size the
// first byte picks), which must give the same events.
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

// One event as the reader describes it; "!" for a failure.
std::string describe(XmlReader& reader) {
  XmlReader::Event e;
  try {
    e = reader.next();
  } catch (const XmlError&) {
    return "!";
  }
  std::string out(1, static_cast<char>('0' + static_cast<int>(e)));
  if (e == XmlReader::Event::kText) return out + reader.text();
  if (e == XmlReader::Event::kEof) return out;
  out += std::string(reader.prefix()) + ":" + std::string(reader.name());
  if (e == XmlReader::Event::kStart) {
    for (const XmlAttribute& a : reader.attributes())
      out += " " + std::string(a.prefix) + ":" + std::string(a.name) + "=" + a.value;
  }
  return out;
}

// The text read whole and as a stream of `chunk` bytes at a time: the same
// events up to the same failure. A text that is not UTF-8 fails the whole
// reader at once and the streamed one where it comes to it.
void compareStreamed(std::string_view text, size_t chunk) {
  size_t at = 0;
  XmlReader streamed(
      [&](char* buffer, size_t capacity) {
        const size_t n = std::min({capacity, chunk, text.size() - at});
        std::copy(text.data() + at, text.data() + at + n, buffer);
        at += n;
        return n;
      },
      size_t{1} << 20);
  std::unique_ptr<XmlReader> whole;
  try {
    whole = std::make_unique<XmlReader>(text);
  } catch (const XmlError&) {
  }
  for (int events = 0; events < 100000; ++events) {
    const std::string got = describe(streamed);
    if (!whole) {
      if (got == "!") return;
      if (got == "3") __builtin_trap();  // the end reached without the failure
      continue;
    }
    if (got != describe(*whole)) __builtin_trap();
    if (got == "!" || got == "3") return;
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
  } else if (data[0] % 4 == 1) {
    readXml(rest);
  } else {
    compareStreamed(rest, data[0] / 4 + 1);
  }
  return 0;
}
